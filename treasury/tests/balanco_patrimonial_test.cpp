/*
 * Checks PRC_ERP_BALANCO_PATRIMONIAL, which lists a branch's assets and liabilities for a period,
 * against a real test database. Each test builds its own Balanco, whose constructor inserts cash
 * movements, receivables, payables and a stock closing, so no test sees rows added by another. The
 * first test compares each returned row with totals worked out by hand from those inserts. The
 * other two attach a StatementRecorder to the connection around the call, then judge the recorded
 * SQL by its count or by its query plans. The recorder has to be detached before anything else
 * runs on that connection, or other statements would be recorded too.
 */
#include "treasury/balanco_patrimonial.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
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
using namespace tarvo::treasury;
using namespace Qt::StringLiterals;

namespace {

// March 2026 of branch 1 of company 1, with rows just either side of the month's end, of
// branch 2 and of company 2 that must stay out.
struct Balanco {
    // Cash, receivables, payables and stock each live in their own module's tables, so all those
    // schemas must be registered before the constructor can insert into them.
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema,
         purchasing::registerPurchasingSchema, receivables::registerReceivablesSchema,
         payables::registerPayablesSchema, stock::registerStockSchema,
         invoicing::registerInvoicingSchema, sales::registerSalesSchema, registerTreasurySchema}};
    // Declared after t because members are initialised in declaration order and this reference is
    // taken from t.
    db::Database &db = t.db();

    // A moment in 2026. The hour matters at the month's edge: as(3, 31, 23) is still the last day
    // of March, while as(4, 1, 0) is the first instant after it.
    static QDateTime as(int mes, int dia, int hora = 9)
    {
        return {QDate(2026, mes, dia), QTime(hora, 0)};
    }

    Balanco()
    {
        // Two holders for branch 1 give two cash lines. Branch 2 reuses holder code 1, so a query
        // that matched holders by code without the branch would mix CAIXA with CAIXA 2.
        db.exec(u"INSERT INTO CX_PORTADOR (COD_EMP, COD_FIL, COD_PORT, DESCRICAO) VALUES"
                " (1, 1, 1, 'CAIXA'), (1, 1, 2, 'BANCO'), (1, 2, 1, 'CAIXA 2')"_s);
        struct Mov {
            int seq, emp, fil, port;
            QDateTime data;
            double valor;
            const char16_t *dc;
        };
        // Holder 1 ends March at 500 - 120.35 = 379.65: the debit at 23:00 on the 31st counts and
        // the credit at midnight on 1 April does not. Holder 2 ends at 1000.1 + 0.2 = 1000.3,
        // where the first amount dates from February, so the balance accumulates from before the
        // period's start. The last two rows belong to another branch and another company.
        const Mov movimentos[] = {
            {1, 1, 1, 1, as(3, 5), 500, u"C"},   {2, 1, 1, 1, as(3, 31, 23), 120.35, u"D"},
            {3, 1, 1, 1, as(4, 1, 0), 99, u"C"}, {4, 1, 1, 2, as(2, 10), 1000.1, u"C"},
            {5, 1, 1, 2, as(3, 12), 0.2, u"C"},  {6, 1, 2, 1, as(3, 12), 40, u"C"},
            {7, 2, 1, 1, as(3, 12), 70, u"C"}};
        for (const Mov &m : movimentos)
            db.exec(u"INSERT INTO CX_MOVIMENTO (SEQ, COD_EMP, COD_FIL, COD_PORT, DATA, VR_MOVIM,"
                    " DEB_CRED) VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                    {m.seq, m.emp, m.fil, m.port, m.data, m.valor, QString::fromUtf16(m.dc)});
        struct Receber {
            int emp, div, titulo;
            QDateTime emissao;
            double valor;
            QVariant pagto;
        };
        // Branch 1 has 200.1 + 300.2 = 500.3 open at the end of March. Title 3 is included
        // although it has a payment date, because that date falls after the 31st. Title 5 is of
        // branch 2 and title 6 of company 2.
        const Receber receber[] = {{1, 1, 1, as(3, 1), 200.1, {}},           // open
                                   {1, 1, 2, as(3, 1), 50, as(3, 10)},       // paid in March
                                   {1, 1, 3, as(2, 20), 300.2, as(4, 1, 0)}, // paid after the end
                                   {1, 1, 4, as(4, 1, 0), 80, {}},           // issued after it
                                   {1, 2, 5, as(3, 1), 11, {}},
                                   {2, 1, 6, as(3, 1), 13, {}}};
        for (const Receber &r : receber) {
            // The title carries the issue date and the instalment the payment date, so both rows
            // are needed to decide whether an amount was open on a given day.
            db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, DATA, VALOR)"
                    " VALUES (?, ?, ?, 'NF', '1', ?, ?)"_s,
                    {r.emp, r.div, r.titulo, r.emissao, r.valor});
            db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                    " DT_VECTO, VR_PAR, DT_PAGTO) VALUES (?, ?, ?, 'NF', '1', 1, ?, ?, ?)"_s,
                    {r.emp, r.div, r.titulo, r.emissao, r.valor, r.pagto});
        }
        struct Pagar {
            int emp, div, titulo;
            QDate emissao;
            double valor;
            QVariant pagto;
        };
        // Branch 1 owes 150.25 + 80.05 = 230.3. Title 2, paid on the 31st itself, is already
        // settled at the month's end, while title 3, issued on the 31st and paid the next day, is
        // still owed.
        const Pagar pagar[] = {{1, 1, 1, {2026, 3, 2}, 150.25, {}},
                               {1, 1, 2, {2026, 3, 2}, 60, QDate(2026, 3, 31)},
                               {1, 1, 3, {2026, 3, 31}, 80.05, QDate(2026, 4, 1)},
                               {1, 1, 4, {2026, 4, 1}, 90, {}},
                               {1, 2, 5, {2026, 3, 2}, 17, {}},
                               {2, 1, 6, {2026, 3, 2}, 19, {}}};
        for (const Pagar &p : pagar) {
            db.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, COD_DIV,"
                    " DT_EMISSAO, FLAG) VALUES (?, 7, ?, 'DP', ?, ?, 'D')"_s,
                    {p.emp, p.titulo, p.div, p.emissao});
            db.exec(u"INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA,"
                    " VR_PARCELA, DT_VENCTO, DT_PAGTO) VALUES (?, 7, ?, 'DP', 1, ?, ?, ?)"_s,
                    {p.emp, p.titulo, p.valor, p.emissao, p.pagto});
        }
        // 10 units worth 50,00 at the end of February, none moved in March.
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, VR_COMPRA) VALUES (1, 1, 5)"_s);
        // The only closing is February's, so the 50 expected for March has to be carried forward
        // from it.
        db.exec(u"INSERT INTO CE_FECHTO_ESTOQUE (COD_EMP, COD_FIL, COD_PROD, MES_ANO, SALDO_QTD,"
                " SALDO_VALOR) VALUES (1, 1, 1, '02/2026', 10, 50)"_s);
    }
};

// The columns that differ from row to row. LUCRO is left out because it repeats on every row and
// is checked directly on the RowSet.
struct Linha {
    QString tipo;
    int ordem, codigo;
    QString descricao;
    double valor;
};

// Reads the columns by name, so their order does not matter here; the test checks that separately.
// A null value would come out as 0 or an empty string through the QVariant conversions.
std::vector<Linha> linhas(const db::RowSet &r)
{
    std::vector<Linha> v;
    for (int i = 0; i < r.size(); ++i)
        v.push_back({r.value(i, u"TIPO"_s).toString(), r.value(i, u"ORDEM"_s).toInt(),
                     r.value(i, u"CODIGO"_s).toInt(), r.value(i, u"DESCRICAO"_s).toString(),
                     r.value(i, u"VALOR"_s).toDouble()});
    return v;
}

} // namespace

// The month's assets and liabilities at its last day: what was paid or issued after it is
// still open or not there yet; sums to the cent (1000,10 + 0,20 is 1000,30 exactly); LUCRO is
// the assets less the liabilities on every row. A branch without rows still has its three
// fixed lines at 0.
TEST(BalancoPatrimonial, AssetsAndLiabilitiesAtTheMonthsEnd)
{
    Balanco b;
    struct Caso {
        int div;
        std::vector<Linha> esperadas;
        double lucro;
    };
    // For branch 1 the assets are 379.65 + 1000.3 + 500.3 + 50 = 1930.25, and less 230.3 of
    // liabilities that leaves 1699.95. Branch 3 has no holders, so it gets no cash lines at all,
    // but the other three still appear.
    const Caso casos[] = {{1,
                           {{u"ATIVO"_s, 1, 1, u"CAIXA"_s, 379.65},
                            {u"ATIVO"_s, 1, 2, u"BANCO"_s, 1000.3},
                            {u"ATIVO"_s, 2, 0, u"CONTAS A RECEBER"_s, 500.3},
                            {u"ATIVO"_s, 3, 0, u"ESTOQUE"_s, 50},
                            {u"PASSIVO"_s, 1, 0, u"CONTAS A PAGAR"_s, 230.3}},
                           1699.95},
                          {3,
                           {{u"ATIVO"_s, 2, 0, u"CONTAS A RECEBER"_s, 0},
                            {u"ATIVO"_s, 3, 0, u"ESTOQUE"_s, 0},
                            {u"PASSIVO"_s, 1, 0, u"CONTAS A PAGAR"_s, 0}},
                           0}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.div);
        const db::RowSet r =
            PRC_ERP_BALANCO_PATRIMONIAL(b.db, 1, c.div, QDate(2026, 3, 1), QDate(2026, 3, 31));
        // The extra parentheses keep the commas inside the braces from being taken as separators
        // of macro arguments.
        EXPECT_EQ(r.columns, (QStringList{u"TIPO"_s, u"ORDEM"_s, u"CODIGO"_s, u"DESCRICAO"_s,
                                          u"VALOR"_s, u"LUCRO"_s}));
        const std::vector<Linha> v = linhas(r);
        // Must stop the test on a mismatch, because the loop below indexes esperadas by the
        // position in v.
        ASSERT_EQ(v.size(), c.esperadas.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            SCOPED_TRACE(c.esperadas[i].descricao.toStdString());
            EXPECT_EQ(v[i].tipo, c.esperadas[i].tipo);
            EXPECT_EQ(v[i].ordem, c.esperadas[i].ordem);
            EXPECT_EQ(v[i].codigo, c.esperadas[i].codigo);
            EXPECT_EQ(v[i].descricao, c.esperadas[i].descricao);
            // Exact equality on purpose: a sum left in binary floating point could miss the cent
            // value by a tiny fraction, and a tolerant comparison would hide that.
            EXPECT_EQ(v[i].valor, c.esperadas[i].valor);
            EXPECT_EQ(r.value(int(i), u"LUCRO"_s).toDouble(), c.lucro);
        }
    }
}

// One statement per section whatever the number of holders, titles and instalments.
TEST(BalancoPatrimonial, ReadsEachSectionInOneStatement)
{
    Balanco b;
    // Runs the procedure once and returns how many statements it issued. The recorder is local to
    // the lambda, so it is detached before it is destroyed; otherwise the connection would keep a
    // pointer to a dead object.
    const auto conta = [&] {
        db::StatementRecorder gravador;
        b.db.setStatementRecorder(&gravador);
        PRC_ERP_BALANCO_PATRIMONIAL(b.db, 1, 1, QDate(2026, 3, 1), QDate(2026, 3, 31));
        b.db.setStatementRecorder(nullptr);
        return gravador.statements().size();
    };
    const std::size_t antes = conta();
    // Adds 30 new holders (codes 10 to 39) and 30 open payables, all within branch 1 and March, so
    // they fall inside what the procedure reads. A query issued per holder or per title would
    // raise the second count. These inserts run with no recorder attached.
    for (int i = 0; i < 30; ++i) {
        b.db.exec(u"INSERT INTO CX_MOVIMENTO (SEQ, COD_EMP, COD_FIL, COD_PORT, DATA, VR_MOVIM,"
                  " DEB_CRED) VALUES (?, 1, 1, ?, ?, 1, 'C')"_s,
                  {100 + i, 10 + i, QDateTime(QDate(2026, 3, 2), QTime(9, 0))});
        b.db.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, COD_DIV,"
                  " DT_EMISSAO, FLAG) VALUES (1, 8, ?, 'DP', 1, ?, 'D')"_s,
                  {100 + i, QDate(2026, 3, 2)});
        b.db.exec(u"INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA,"
                  " VR_PARCELA) VALUES (1, 8, ?, 'DP', 1, 1)"_s,
                  {100 + i});
    }
    EXPECT_EQ(conta(), antes);
}

// The receivables and payables at the month's end come through the company's payment-date
// indexes, never a read of the company's whole history of instalments.
TEST(BalancoPatrimonial, ReadsNoInstalmentsWhole)
{
    Balanco b;
    // Every large table with rows of another company, so that each has a size to plan by.
    tarvo::testing::FillAnotherCompany(b.db);
    db::StatementRecorder gravador;
    b.db.setStatementRecorder(&gravador);
    PRC_ERP_BALANCO_PATRIMONIAL(b.db, 1, 1, QDate(2026, 3, 1), QDate(2026, 3, 31));
    b.db.setStatementRecorder(nullptr);
    const QStringList &grandes = tarvo::testing::LargeTables();
    // Taken once, after the recorder is detached, so both plan checks below examine the same
    // statements.
    const auto comandos = gravador.statements();
    // The plans are checked twice because the planner can choose differently with and without
    // table statistics. Each offending statement becomes its own failure, with the table, the plan
    // line and the SQL, so one run shows them all.
    for (const auto &v : tarvo::testing::ScansWhenFresh(b.db, comandos, grandes))
        ADD_FAILURE() << v.table.toStdString() << " read whole: " << v.planLine.toStdString()
                      << "\n  " << tarvo::testing::OneLine(v.sql).toStdString();
    for (const auto &v : tarvo::testing::ScansOfBigTables(b.db, comandos, grandes))
        ADD_FAILURE() << v.table.toStdString()
                      << " read whole with statistics of size: " << v.planLine.toStdString()
                      << "\n  " << tarvo::testing::OneLine(v.sql).toStdString();
}
