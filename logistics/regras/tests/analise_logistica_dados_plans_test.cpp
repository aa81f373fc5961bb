// The logistics analysis rows under the statement-plan guard: with a company of many loads,
// orders, invoices, products and titles, an analysis of a week and one of every load read no
// big table whole, before and after the database's statistics are gathered, on either engine.

#include "logistics/regras/analise_logistica_dados.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/postgres_plan.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

constexpr int kCargas = 300;
constexpr int kPedidosPorCarga = 5;

// The loads' documents, their lines and instalments: numbered as they were written, the
// analysis reads them never whole. The products and customers they name are scattered over
// their registers, read by lists of their codes.
const QStringList kDocumentos{u"LG_ROMANEIO_ITENS"_s, u"PV_PEDIDO"_s,    u"PV_PED_ITEM"_s,
                              u"NF_LANC"_s,           u"NF_LANC_ITEM"_s, u"CR_PARCELAS"_s};

// 300 loads, one a day from 01/01/2026, each with five orders of two lines and one invoice of
// one line; 500 products and 300 customers.
class PlanosAnaliseLogistica : public ::testing::Test {
protected:
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    receivables::registerReceivablesSchema,
                                    invoicing::registerInvoicingSchema, registerLogisticsSchema}};
    db::Database &db = t.db();

    PlanosAnaliseLogistica()
    {
        const QString n =
            u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < ?) "_s;
        const int pedidos = kCargas * kPedidosPorCarga;
        db.exec(n + u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, VR_COMPRA)"
                    " SELECT 1, I, 'PRODUTO', 2 FROM N"_s,
                {500});
        db.exec(n + u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL) SELECT 1, I,"
                    " 'CLIENTE' FROM N"_s,
                {300});
        // The loads' dates are bound day by day: date arithmetic stays out of the SQL.
        for (int i = 1; i <= kCargas; ++i)
            db.exec(u"INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, DATA, SITUACAO) VALUES (1, ?, ?, ?)"_s,
                    {i, QDateTime(QDate(2026, 1, 1).addDays(i - 1), QTime(0, 0)),
                     QString::number(i % 4)});
        db.exec(n + u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI) SELECT 1, I, 1,"
                    " 1 + I % 300 FROM N"_s,
                {pedidos});
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_CUSTO,"
                " VR_TOTAL) SELECT COD_EMP, COD_PED, 1, CAST(1 + COD_PED % 500 AS VARCHAR(25)), 1,"
                " 1, 3 FROM PV_PEDIDO"_s);
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_CUSTO,"
                " VR_TOTAL) SELECT COD_EMP, COD_PED, 2, CAST(1 + COD_PED % 499 AS VARCHAR(25)), 1,"
                " 1, 3 FROM PV_PEDIDO"_s);
        db.exec(u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE,"
                " COD_FIL, SEQ) SELECT COD_EMP, 1 + (COD_PED - 1) / ?, COD_PED, 'PD', '', 1, 1"
                " FROM PV_PEDIDO"_s,
                {kPedidosPorCarga});
        // Issued and sent out, as real invoices are: their date indexes as full as the others.
        const QDateTime dia(QDate(2026, 1, 1), QTime(0, 0));
        db.exec(n + u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, COD_CLI,"
                    " DT_EMISSAO, DT_SAIDA, NFE_SITUACAO) SELECT 1, 1, I, I, '1', 1 + I % 300, ?,"
                    " ?, '7' FROM N"_s,
                {kCargas, dia, dia});
        db.exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, QTD,"
                " VR_TOTAL) SELECT COD_EMP, COD_DIV, COD_LANC, 1, CAST(COD_LANC AS VARCHAR(25)),"
                " 1, 5 FROM NF_LANC"_s);
        db.exec(u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE,"
                " COD_FIL, SEQ) SELECT COD_EMP, COD_LANC, NF, 'NF', '1', 1, 2 FROM NF_LANC"_s);
        // Each order's title in two instalments, each invoice's in one; five occurrences.
        for (int parcela : {1, 2})
            db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                    " VR_PAR) SELECT COD_EMP, COD_DIV, COD_PED, 'PD', '', ?, 3 FROM PV_PEDIDO"_s,
                    {parcela});
        db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA, VR_PAR)"
                " SELECT COD_EMP, COD_DIV, NF, 'NF', '1', 1, 5 FROM NF_LANC"_s);
        db.exec(n + u"INSERT INTO LG_OCORRENCIAROMANEIO (COD_EMP, COD_ORM, DESCRICAO)"
                    " SELECT 1, I, 'OCORRENCIA' FROM N"_s,
                {5});
        db.exec(u"UPDATE LG_ROMANEIO_ITENS SET COD_ORM = 1 + COD_PED % 5"_s);
        // Another company's rows beside: the big tables' indexes have a size to choose by.
        tarvo::testing::FillAnotherCompany(db);
    }

    // The statements of the analysis of the `dias` days from `inicio`: as many loads, each of
    // five orders of two lines and one invoice line.
    std::vector<db::RecordedStatement> periodo(const QDate &inicio, int dias)
    {
        FiltroAnaliseLogistica f;
        f.inicio = inicio;
        f.fim = inicio.addDays(dias - 1);
        f.aberto = f.andamento = f.fechado = f.bxLote = true;
        db::StatementRecorder gravador;
        db.setStatementRecorder(&gravador);
        const db::RowSet linhas = ConsultaAnaliseLogistica(db, 1, f);
        db.setStatementRecorder(nullptr);
        EXPECT_EQ(linhas.rows.size(), dias * (kPedidosPorCarga * 2 + 1));
        return gravador.statements();
    }

    std::vector<db::RecordedStatement> semana() { return periodo(QDate(2026, 2, 1), 7); }

    void esperaSemVarredura(const std::vector<db::RecordedStatement> &comandos)
    {
        ASSERT_GE(comandos.size(), 1u);
        std::vector<tarvo::testing::PlanScan> scans =
            tarvo::testing::ScansOfBigTables(db, comandos);
        for (const tarvo::testing::PlanScan &s : tarvo::testing::ScansWhenFresh(db, comandos))
            scans.push_back(s);
        for (const tarvo::testing::PlanScan &s :
             tarvo::testing::WholeReadsWhenFresh(db, comandos, kDocumentos))
            scans.push_back(s);
        tarvo::testing::ReportScans(scans);
    }
};

} // namespace

TEST_F(PlanosAnaliseLogistica, AWeeksAnalysisReadsByKeyWithAndWithoutStatistics)
{
    esperaSemVarredura(semana());
    db::updateStatistics(db);
    esperaSemVarredura(semana());
}

// Every load of the fixture: lists of hundreds of loads and of their 1,500 orders, which a
// database never analysed reads whole for each slice of a list of keys.
TEST_F(PlanosAnaliseLogistica, AWholePeriodsAnalysisReadsByKeyWithAndWithoutStatistics)
{
    esperaSemVarredura(periodo(QDate(2026, 1, 1), kCargas));
    db::updateStatistics(db);
    esperaSemVarredura(periodo(QDate(2026, 1, 1), kCargas));
}

// A catalogue and customer register of a real company's size that were never analysed (typed
// in by hand, restored, imported): PostgreSQL takes each for a few hundred rows and reads it
// whole against a hash of the analysis' keys, the whole register on every analysis. Their
// statistics are gathered before the first analysis reads them, and the analysis then reads
// them by their keys, also as the plans kept after a statement's fifth run; the next analysis
// finds them gathered and gathers nothing.
TEST_F(PlanosAnaliseLogistica, ARegisterNeverAnalysedIsReadByTheKeys)
{
    const QString n =
        u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < ?) "_s;
    db.exec(n + u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, VR_COMPRA) SELECT 1,"
                " I + 500, 'PRODUTO', 2 FROM N"_s,
            {30000});
    db.exec(n + u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL) SELECT 1, I + 300,"
                " 'CLIENTE' FROM N"_s,
            {12000});
    const std::vector<db::RecordedStatement> primeira = semana();
    for (const auto &[tabela, chave] : {std::pair{u"ce_produtos"_s, u"ce_produtos_pkey"_s},
                                        std::pair{u"tclientes"_s, u"tclientes_pkey"_s}})
        tarvo::testing::ReportScans(
            tarvo::testing::ReadsOfRecordedNotThroughIndexes(db, primeira, tabela, {chave}));
    EXPECT_EQ(tarvo::testing::AnalyseStatements(primeira), db.engine() == db::Engine::Postgres ? 2 : 0);
    EXPECT_EQ(tarvo::testing::AnalyseStatements(semana()), 0);
}
