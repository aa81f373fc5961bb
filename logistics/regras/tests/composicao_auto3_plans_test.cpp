// Composition III's searches under the statement-plan guard: with a company of many orders over
// many days, most of them finalised or in batches, they read no big table whole, before and
// after the database's statistics are gathered.

#include "logistics/regras/composicao_auto3.h"
#include "logistics/regras/lotes_entrega.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

constexpr int kPedidos = 3000;
constexpr int kClientes = 300;
const QDate inicio(2026, 1, 1);

// 3,000 orders of 300 customers over 300 days, ten a day, each with one item; one in ten open,
// the others finalised, every fifth in batch 5 of itinerary 1.
class PlanosCompoIII : public ::testing::Test {
protected:
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    registerLogisticsSchema}};
    db::Database &db = t.db();

    PlanosCompoIII()
    {
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        const QString n =
            u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < ?) "_s;
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO) VALUES (1, 10, 'CAMPINAS')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 3, 'RUI')"_s);
        db.exec(u"INSERT INTO VD_LOTE_CADPED (COD_EMP, COD_LOTE, ITN_COD, SITUACAO)"
                " VALUES (1, 5, 1, '0')"_s);
        db.exec(n + u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA, VENDEDOR, CIDADE,"
                    " ITNCOD, SEQ_ENTREGA) SELECT 1, I, 'CLIENTE', 3, 10, 1 + I % 5, I FROM N"_s,
                {kClientes});
        db.exec(n + u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, PESO_BRUTO)"
                    " SELECT 1, I, 1 FROM N"_s,
                {500});
        db.exec(n + u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, DATA,"
                    " DT_ENTREGA, SITUACAO, COD_LOTE, SEQ_ENTREGA) SELECT 1, I, 1, 1 + I % ?, 3,"
                    " ?, ?, CASE WHEN I % 10 = 0 THEN 'A' ELSE 'F' END,"
                    " CASE WHEN I % 5 = 1 THEN 5 END, CASE WHEN I % 5 = 1 THEN I END FROM N"_s,
                {kPedidos, kClientes, QDateTime(inicio, QTime(9, 0)),
                 QDateTime(inicio, QTime(9, 0))});
        // Ten orders a day.
        for (int d = 0; d < kPedidos / 10; ++d)
            db.exec(u"UPDATE PV_PEDIDO SET DATA = ?, DT_ENTREGA = ? WHERE COD_PED > ?"
                    " AND COD_PED <= ?"_s,
                    {QDateTime(inicio.addDays(d), QTime(9, 0)),
                     QDateTime(inicio.addDays(d), QTime(9, 0)), d * 10, d * 10 + 10});
        db.exec(u"INSERT INTO PV_PEDIDO_ENDERECO (COD_EMP, COD_PED, CIDADE)"
                " SELECT COD_EMP, COD_PED, 10 FROM PV_PEDIDO"_s);
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, CANCELADO)"
                " SELECT COD_EMP, COD_PED, 1, CAST(1 + COD_PED % 500 AS VARCHAR(25)), 2, 'N'"
                " FROM PV_PEDIDO"_s);
    }
    ~PlanosCompoIII() override { db::TRyApplicationContext::ResetForTesting(); }

    std::vector<db::RecordedStatement> pesquisa()
    {
        db::StatementRecorder gravador;
        db.setStatementRecorder(&gravador);
        FiltroCompoIII filtro;
        filtro.de = inicio.addDays(100);
        filtro.ate = inicio.addDays(102);
        const db::RowSet lista = ConsultaPedidosCompoIII(db, 5, filtro);
        FiltroAdicCompoIII adic;
        adic.de = filtro.de;
        adic.ate = filtro.ate;
        const db::RowSet candidatos = ConsultaPedidosAdicCompoIII(db, adic);
        db.setStatementRecorder(nullptr);
        EXPECT_GE(lista.size(), kPedidos / 5);
        EXPECT_FALSE(candidatos.isEmpty());
        return gravador.statements();
    }

    void esperaSemVarredura(const std::vector<db::RecordedStatement> &comandos)
    {
        ASSERT_GE(comandos.size(), 3u);
        tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(db, comandos));
    }
};

} // namespace

TEST_F(PlanosCompoIII, TheListAndTheAddSearchReadByKeyWithAndWithoutStatistics)
{
    esperaSemVarredura(pesquisa());
    db::updateStatistics(db);
    esperaSemVarredura(pesquisa());
}

// The orders composed, placed, typed over, taken out and added by hand, read and written by
// their numbers on a company never analysed, in the first run's plan and in the reused one, and
// analysed: by the company and the order every index led by the company costs alike, and the
// shallowest, led by the company and the invoice time, would walk the company's orders for each
// order of the batch.
TEST_F(PlanosCompoIII, TheBatchsOrdersAreTakenByTheirNumbers)
{
    const AutorMovimentoLote autor{JanelaCompoIII(), u"ANA"_s};
    FiltroCompoIII filtro;
    filtro.de = inicio.addDays(100);
    filtro.ate = inicio.addDays(102);
    // Order 1010, open on day 100, of a customer of the batch's itinerary.
    db.exec(u"UPDATE TCLIENTES SET ITNCOD = 1 WHERE COD_EMP = 1 AND COD_CLI = 111"_s);
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    const QList<int> entraram = ComposicaoAutomaticaIII(db, 5, filtro, autor);
    AdicionaPedidoCompoIII(db, 5, 1020, autor);
    SequenciaCompoIII(db, 5, {1020, 1010});
    OrdenaLoteCadastroCompoIII(db, 5);
    GravaLinhaCompoIII(db, 5, 1010, 3, QDateTime(inicio.addDays(103), QTime(0, 0)));
    ExcluiPedidoCompoIII(db, 5, 1010, autor);
    EXPECT_THROW(AdicionaPedidoCompoIII(db, 5, 1, autor), Error); // already in the batch
    db.setStatementRecorder(nullptr);
    EXPECT_EQ(entraram, QList<int>{1010});
    EXPECT_EQ(db.scalar(u"SELECT COD_LOTE_EXC FROM PV_PEDIDO WHERE COD_EMP = 1 AND"
                        " COD_PED = 1010"_s)
                  .toInt(),
              5);
    EXPECT_EQ(
        db.scalar(u"SELECT COD_LOTE FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = 1020"_s).toInt(),
        5);
    // One of each statement: placing the batch runs one per order.
    std::vector<db::RecordedStatement> doPedido;
    QStringList vistos;
    for (const db::RecordedStatement &st : gravador.statements())
        if (st.sql.contains(u"PV_PEDIDO "_s) && st.sql.contains(u"COD_PED = ?"_s) &&
            !vistos.contains(st.sql)) {
            vistos << st.sql;
            doPedido.push_back(st);
        }
    ASSERT_GE(doPedido.size(), 7u);
    tarvo::testing::ReportScansFreshRestoredThenAnalysed(db, doPedido, {u"PV_PEDIDO"_s},
                                                         "order by its number");
}
