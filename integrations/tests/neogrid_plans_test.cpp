// The NeoGrid sales and customer selections under the statement-plan guard: over two years of
// invoices and orders, the month's invoices and orders are read through their date indexes
// and the rest by keys, a few statements whatever the number of rows.

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "integrations/arquivos_neogrid.h"
#include "integrations/integrations_schema.h"
#include "integrations/parametros_neogrid.h"
#include "invoicing/invoicing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::integrations;
using namespace Qt::StringLiterals;

namespace {

// Rows per table. The dated ones take 730 * 4 = 2920 of them, and the last 80 invoices keep their
// first date, 2024-12-31.
constexpr int kLinhas = 3000;
// Counts from 1 up to the bound number, giving one row per value of I. The bound is the first
// parameter of any statement that starts with this text, so kLinhas leads each of those lists.
const QString kSerie = u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N"
                       " WHERE I < ?) "_s;

struct PlanosNeoGrid {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    invoicing::registerInvoicingSchema,
                                    receivables::registerReceivablesSchema,
                                    registerIntegrationsSchema}};
    db::Database &db = t.db();

    PlanosNeoGrid()
    {
        tarvo::testing::FillAnotherCompany(db);
        // The whole fill is one transaction, so the many statements below are committed once, at
        // the end.
        db::Transaction tx(db);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, CNPJ) VALUES"
                " (1, 1, 'DISTRIBUIDORA', '11222333000181'), (1, 2, 'FILIAL 2',"
                " '11222333000262')"_s);
        db.exec(u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO, CNPJ,"
                " HAB_PARA_INTG_NEOGRID) VALUES (1, 7, 'HEINZ', '50955707000120', 'S')"_s);
        // Every tenth product is of manufacturer 7, the one enabled for NeoGrid: 300 of 3000. The
        // rest go to 8 and must be filtered out.
        db.exec(kSerie + u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID,"
                         " FABRICANTE) SELECT 1, I, 'PRODUTO', 'UN', CASE WHEN I % 10 = 0"
                         " THEN 7 ELSE 8 END FROM N"_s,
                {kLinhas});
        db.exec(kSerie + u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, CNPJ, CEP)"
                         " SELECT 1, I, 'CLIENTE', '01234567000190', '01310100' FROM N"_s,
                {kLinhas});
        db.exec(kSerie + u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND,"
                         " TIPO_MOVTO) SELECT 1, I, 1 + I % 2, I, 2, 1 FROM N"_s,
                {kLinhas});
        db.exec(kSerie + u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, COD_CLI,"
                         " DT_EMISSAO, FLAG) SELECT 1, 1 + I % 2, I, I, '1', I, ?, 'I' FROM N"_s,
                {kLinhas, QDateTime(QDate(2024, 12, 31), QTime(9, 0))});
        // Four invoices and four orders a day through 2025 and 2026. Day 0 takes numbers 1 to 4,
        // and 1 March 2026, day 424, takes 1697 to 1700.
        for (int dia = 0; dia < 730; ++dia) {
            const QVariantList v{QDateTime(QDate(2025, 1, 1).addDays(dia), QTime(9, 0)),
                                 dia * 4, dia * 4 + 4};
            db.exec(u"UPDATE NF_LANC SET DT_EMISSAO = ? WHERE COD_EMP = 1 AND COD_LANC > ?"
                    " AND COD_LANC <= ?"_s,
                    v);
            db.exec(u"UPDATE PV_PEDIDO SET DATA = ?, SITUACAO = 'F' WHERE COD_EMP = 1"
                    " AND COD_PED > ? AND COD_PED <= ?"_s,
                    v);
        }
        // 7 shares no factor with 3000, so 1 + (I * 7) % 3000 gives each product to exactly one
        // order. Order 7 gets 1 + 49 = 50, a product of manufacturer 7.
        db.exec(kSerie + u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD,"
                         " VR_UNIT, VR_TOTAL) SELECT 1, I, 1, CAST(1 + (I * 7) % ? AS"
                         " VARCHAR(25)), 2, 3, 6 FROM N"_s,
                {kLinhas, kLinhas});
        // Uses the same formula as the order items, so the invoice and its order carry the same
        // product; PEDIDO links the two.
        db.exec(kSerie + u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO,"
                         " QTD, VR_UNIT, VR_TOTAL, PEDIDO) SELECT 1, 1 + I % 2, I, 1,"
                         " CAST(1 + (I * 7) % ? AS VARCHAR(25)), 2, 3, 6, I FROM N"_s,
                {kLinhas, kLinhas});
        db.exec(kSerie + u"INSERT INTO NF_FATURA (COD_EMP, COD_DIV, COD_LANC, PARCELA, VALOR,"
                         " DT_VENCTO) SELECT 1, 1 + I % 2, I, 1, 6, ? FROM N"_s,
                {kLinhas, QDateTime(QDate(2026, 4, 30), QTime())});
        db.exec(kSerie + u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE,"
                         " PARCELA, DT_VECTO, VR_PAR) SELECT 1, 1 + I % 2, I, 'NF', '1', 1, ?, 6"
                         " FROM N"_s,
                {kLinhas, QDateTime(QDate(2026, 4, 30), QTime())});
        tx.commit();
    }
};

} // namespace

TEST(NeoGridPlanos, TheMonthsSalesReadNoBigTableWholeAndNothingPerRow)
{
    PlanosNeoGrid f;
    // The update inside the loop changes an existing row and creates none, so the parameters of
    // company 1 must be there first.
    GaranteParametrosNeoGrid(f.db, 1);
    std::vector<db::RecordedStatement> todos;
    int linhas = 0;
    // Two values of PARAM_EST_NFPD with two kinds of file make four runs, so the statements of
    // both settings are examined.
    for (const QString &base : {u"0"_s, u"1"_s})
        for (TipoArquivoNeoGrid tipo : {TipoArquivoNeoGrid::Vendas, TipoArquivoNeoGrid::Clientes}) {
            f.db.exec(u"UPDATE TCONFIG_NEOGRID SET PARAM_EST_NFPD = ?, PARAM_INT_CLI = '1'"
                      " WHERE COD_EMP = 1"_s,
                      {base});
            // The manufacturer's products are the multiples of 10, which the formula gives to
            // numbers ending in 7. Those are odd, hence in branch 1 + 1 = 2; branch 1 would select
            // nothing. In March 2026 they are 1697, 1707 and so on to 1817, 13 invoices.
            PedidoArquivoNeoGrid p{.tipo = tipo,
                                   .empresa = 1,
                                   .filial = 2, // the branch of the manufacturer's items
                                   .fabricante = 7,
                                   .inicio = QDate(2026, 3, 1),
                                   .fim = QDate(2026, 3, 31),
                                   .agora = QDateTime(QDate(2026, 3, 31), QTime(10, 0))};
            // A new recorder per run, so the repetitions counted below are those of one file and
            // not of four added up.
            db::StatementRecorder gravador;
            f.db.setStatementRecorder(&gravador);
            linhas += RegistrosArquivoNeoGrid(f.db, p).lineCount();
            // The recorder dies with this pass of the loop, so the database must let go of it
            // first.
            f.db.setStatementRecorder(nullptr);
            for (const db::RecordedStatement &st :
                 tarvo::testing::StatementsRunPerRow(gravador.statements(), 20))
                ADD_FAILURE() << "run per row: "
                              << tarvo::testing::OneLine(st.sql).toStdString();
            // Copied out because the plans are examined after the loop, when the recorders are
            // gone.
            todos.insert(todos.end(), gravador.statements().begin(), gravador.statements().end());
        }
    // A selection that found nothing could pass the plan checks without proving much, so the four
    // runs together must have produced lines.
    EXPECT_GT(linhas, 20);
    tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(f.db, todos));
    // The last check runs on Postgres only; on another engine the test ends here.
    if (f.db.engine() != db::Engine::Postgres)
        return;
    for (const tarvo::testing::PlanScan &s : tarvo::testing::ScansPerRowWhenFresh(f.db, todos))
        ADD_FAILURE() << "reads " << s.table.toStdString() << " per row ("
                      << s.planLine.toStdString() << ")\n  "
                      << tarvo::testing::OneLine(s.sql).toStdString();
}
