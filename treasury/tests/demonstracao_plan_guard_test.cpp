// The income statement over two years of one company's expense titles (6,000 titles, 20 expense
// accounts) and 4,000 invoices: every statement of a twelve-month print recorded, none may read
// the titles, the instalments or the invoices whole.

#include "treasury/relatorio_demonstracao.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "payables/payables_schema.h"
#include "purchasing/purchasing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"
#include "treasury/treasury_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;

namespace {

// Fills the tables in bulk with generated rows, so that a plan reading a whole table differs
// clearly from one reading a period. The account code doubles as the COD_FORN of the expense
// titles, which is how titles and accounts meet.
struct Empresa {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    purchasing::registerPurchasingSchema,
                                    receivables::registerReceivablesSchema,
                                    payables::registerPayablesSchema, stock::registerStockSchema,
                                    invoicing::registerInvoicingSchema, sales::registerSalesSchema,
                                    treasury::registerTreasurySchema}};
    db::Database &db = t.db();

    Empresa()
    {
        // The inserts below share one transaction, committed at the end of the constructor, before
        // the test reads anything.
        db::Transaction tx(db);
        const bool pg = db.engine() == db::Engine::Postgres;
        // Builds the SQL for a bound start date plus a number of days, given as an SQL expression.
        // Postgres adds an integer to a date; the other branch uses SQLite's DATE with a '+N days'
        // modifier. Each use adds one placeholder, so the start date must be bound once per use.
        // With I = 80, I / 8 is 10 and the date is 11/01/2025.
        const auto dia = [pg](const QString &dias) {
            return pg ? u"CAST(CAST(? AS DATE) + ("_s + dias + u") AS DATE)"_s
                      : u"DATE(?, '+' || ("_s + dias + u") || ' days')"_s;
        };
        // Yields the numbers 1 to the bound limit. Its placeholder comes first in the text, so the
        // row count must be the first bound value in each insert that uses it.
        const QString serie =
            u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < ?) "_s;
        const QDate inicio(2025, 1, 1);
        db.exec(serie + u"INSERT INTO CP_CONTASDESP (COD_EMP, COD_CONTA, DESCRICAO, COD_GRUPO)"
                        " SELECT 1, I, 'CONTA ' || I, I % 3 FROM N"_s,
                {20});
        // Issues about eight titles a day from 01/01/2025; title 6000 falls 750 days later, on
        // 21/01/2027. I % 20 + 1 spreads them over accounts 1 to 20.
        db.exec(serie + u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO,"
                        " COD_DIV, DT_EMISSAO, FLAG) SELECT 1, I % 20 + 1, I, 'DP', 1, "_s +
                    dia(u"I / 8"_s) + u", 'D' FROM N"_s,
                {6000, inicio});
        // The COD_FORN expression must equal the one used for the titles, or the instalments would
        // belong to no title. Each is due and paid ten days after issue, hence the start date
        // bound twice.
        db.exec(serie + u"INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA,"
                        " VR_PARCELA, DT_VENCTO, DT_PAGTO, VR_PAGO) SELECT 1, I % 20 + 1, I,"
                        " 'DP', 1, 10, "_s +
                    dia(u"I / 8 + 10"_s) + u", "_s + dia(u"I / 8 + 10"_s) + u", 10 FROM N"_s,
                {6000, inicio, inicio});
        // Five invoices a day, so 4,000 of them reach 800 days past the start and cover the whole
        // period printed below.
        db.exec(serie + u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, DT_EMISSAO, CFOP,"
                        " VR_NF, FLAG) SELECT 1, 1, I, I, "_s +
                    dia(u"I / 5"_s) + u", '5102', 100, 'I' FROM N"_s,
                {4000, inicio});
        db.exec(serie + u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO,"
                        " QTD, VR_TOTAL) SELECT 1, 1, I, 1, '7', 1, 100 FROM N"_s,
                {4000});
        // The one product of all the items costs 60 and sells at 100, so the footer has both sales
        // and a cost to work out.
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, VR_COMPRA) VALUES (1, 7, 60)"_s);
        tx.commit();
    }
};

} // namespace

TEST(GuardaPlanosDemonstracao, ATwelveMonthPrintReadsNothingWhole)
{
    Empresa e;
    db::StatementRecorder gravador;
    e.db.setStatementRecorder(&gravador);
    treasury::FiltroDemonstracao f;
    f.codEmp = 1;
    // The twelve months lie inside the generated dates, with rows before and after them. About
    // 2,920 of the 6,000 instalments are paid in this period, so a whole read would fetch more
    // than is needed.
    f.de = QDate(2025, 6, 1);
    f.ate = QDate(2026, 5, 31);
    const treasury::Demonstracao d = treasury::CalculaDemonstracao(e.db, f);
    e.db.setStatementRecorder(nullptr);
    // One line for each of the 20 accounts, and totals above zero below, prove that the recorded
    // statements found data; plans of a run that found nothing would prove little.
    ASSERT_EQ(d.linhas.size(), 20);
    EXPECT_GT(d.total.ValorVendas, 0);
    EXPECT_GT(d.total.TotalDespesas, 0);
    const QStringList grandes = tarvo::testing::LargeTables();
    const auto comandos = gravador.statements();
    // A planner may choose another path once it has statistics, so the same recorded statements
    // are checked in both states, here without them and in the next loop with them.
    for (const auto &v : tarvo::testing::ScansWhenFresh(e.db, comandos, grandes))
        ADD_FAILURE() << v.table.toStdString() << " read whole: " << v.planLine.toStdString()
                      << "\n  " << tarvo::testing::OneLine(v.sql).toStdString();
    for (const auto &v : tarvo::testing::ScansOfBigTables(e.db, comandos, grandes))
        ADD_FAILURE() << v.table.toStdString()
                      << " read whole with statistics of size: " << v.planLine.toStdString()
                      << "\n  " << tarvo::testing::OneLine(v.sql).toStdString();
}
