/*
 * Checks the credit-limit search, the reading of a typed amount and the writing of new limits to
 * the customers a search listed. The fixture adds customer 12, with neither amount nor date,
 * beside customers 10 and 11, who hold 1000.00 until 30 June 2027. A search result is handed to
 * AtualizaLimiteCredito, which returns the rows as they were, and the tests then read TCLIENTES
 * again to see what was stored. The later tests force a failure halfway, withdraw the user's
 * right, run two connections at once and look at how the statements find their rows.
 */
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/statement_plans.h"
#include "receivables/limite_credito.h"
#include "receivables/tests/relatorios_receber_fixture.h"

#include <gtest/gtest.h>

#include <functional>

#include <atomic>
#include <thread>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Customers 10 and 12 share seller 3 and city 5, while 11 has seller 4. The expected lists of the
// tests rest on these differences, so changing a customer here changes which filters can be told
// apart.
struct LimiteCredito : ::testing::Test, receivables::testing::ReportsFixture {
    LimiteCredito()
    {
        // Gives user 1 of company 1 the alter right alone. AtualizaLimiteCredito is called with
        // this company and user, and is refused once ALTERAR becomes 'N'.
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 1, 'Principal', 5, 5, 'N', 'S', 'N')"_s);
        cliente(1, 12, u"GAMA"_s, 3, 5, u"S"_s, QString());
        // The nulls make 12 the one customer found by the "no value" and "no date" cases; its
        // state and person type also set it apart from 10 and 11.
        db.exec(u"UPDATE TCLIENTES SET CLIVLRLIMCRD = NULL, CLIDATVLDLIMCRD = NULL, UF = 'MG',"
                " PESSOA_FJ = 'F' WHERE COD_EMP = 1 AND COD_CLI = 12"_s);
        db.exec(u"UPDATE TCLIENTES SET UF = 'SP', PESSOA_FJ = 'J', COD_CLASS = 'A'"
                " WHERE COD_CLI IN (10, 11)"_s);
    }
    using Muda = std::function<void(SP_ERP_PESQCLI_CONTROLECREDITO_Args &)>;
    // Starts from arguments that list all three customers, then lets the caller change just the
    // filter under test, so a shorter list can only come from that change.
    db::RowSet pesquisa(const Muda &muda = {})
    {
        // These are the neutral values: "(0)", 'XX', ('0'), 0 and 'T' each leave their filter off,
        // and the two PVALIDACAO values let customers through with or without a limit. The "all"
        // case proves it by expecting 10, 11 and 12.
        SP_ERP_PESQCLI_CONTROLECREDITO_Args p{.PCOD_EMP = 1,
                                              .PCOD_VEND = u"(0)"_s,
                                              .PCOD_CODPAGTO = u"(0)"_s,
                                              .PCOD_CIDADE = u"(0)"_s,
                                              .PCOD_ITINERARIO = u"(0)"_s,
                                              .PESTADO = u"'XX'"_s,
                                              .PCLASSIFICACAO = u"('0')"_s,
                                              .PCOD_REDE = 0,
                                              .PATIVIDADE = 0,
                                              .PTIPO_PESSOA = u"'T'"_s,
                                              .PSITUACAO_CLI = u"'T'"_s,
                                              .PVALIDACAO_VALORCR = 1,
                                              .PVALIDACAO_DATA = 2};
        if (muda)
            muda(p);
        return SP_ERP_PESQCLI_CONTROLECREDITO(db, p);
    }
    // Keeps the order of the rows, so comparing with an expected list checks the sorting as well
    // as the selection.
    static QList<int> codigos(const db::RowSet &r)
    {
        QList<int> out;
        for (qsizetype i = 0; i < r.size(); ++i)
            out << r.value(i, u"COD_CLI"_s).toInt();
        return out;
    }
    QVariantList limite(int cliente)
    {
        QSqlQuery q = db.exec(u"SELECT CLIVLRLIMCRD, CLIDATVLDLIMCRD FROM TCLIENTES WHERE"
                              " COD_EMP = 1 AND COD_CLI = ?"_s,
                              {cliente});
        q.next();
        // A null amount is returned as an invalid QVariant instead of 0.0, so a limit never set
        // can't pass for a limit of zero. A null date becomes an invalid QDate.
        return {q.value(0).isNull() ? QVariant() : QVariant(q.value(0).toDouble()),
                q.value(1).toDate()};
    }
};

} // namespace

TEST_F(LimiteCredito, TheSearchAppliesEveryFilter)
{
    struct Case {
        const char *what;
        Muda changes;
        QList<int> expected;
    };
    const QList<Case> cases = {
        {"all", {}, {10, 11, 12}},
        {"sellers", [](auto &p) { p.PCOD_VEND = u"(4)"_s; }, {11}},
        {"cities", [](auto &p) { p.PCOD_CIDADE = u"(5)"_s; }, {10, 12}},
        {"state", [](auto &p) { p.PESTADO = u"'MG'"_s; }, {12}},
        {"classification", [](auto &p) { p.PCLASSIFICACAO = u"('A','B')"_s; }, {10, 11}},
        {"person", [](auto &p) { p.PTIPO_PESSOA = u"'F'"_s; }, {12}},
        {"inactive", [](auto &p) { p.PSITUACAO_CLI = u"'N'"_s; }, {11}},
        {"no value", [](auto &p) { p.PVALIDACAO_VALORCR = 0; }, {12}},
        {"no date", [](auto &p) { p.PVALIDACAO_DATA = 0; }, {12}},
        {"date in period",
         [](auto &p) {
             // Both 10 and 11 expire on 30 June 2027, the last day of this period, so the case
             // also shows that the end date is included.
             p.PVALIDACAO_DATA = 1;
             p.PDT_INI = QDate(2027, 6, 1);
             p.PDT_FIM = QDate(2027, 6, 30);
         },
         {10, 11}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(codigos(pesquisa(c.changes)), c.expected);
    }
    // The search takes its lists as text, so text that goes on after the closing bracket, or after
    // the closing quote in the next check, must raise Error and return no rows.
    EXPECT_THROW(pesquisa([](auto &p) { p.PCOD_VEND = u"(1,2);DROP"_s; }), Error);
    EXPECT_THROW(pesquisa([](auto &p) { p.PESTADO = u"'SP' OR 1=1"_s; }), Error);
}

TEST(LeValorLimite, EitherSeparatorReadsTheSameValue)
{
    // Where both separators appear, the later one marks the decimals: "1.234,50" and "1,234.50"
    // are both 1234.50. Amounts are rounded to the cent, so "0,005" gives 0.01. Text without a
    // number gives no value, which callers must tell apart from zero.
    const QList<std::pair<QString, std::optional<double>>> cases = {
        {u"1234,5"_s, 1234.50},  {u"1234.5"_s, 1234.50}, {u"1.234,50"_s, 1234.50},
        {u"1,234.50"_s, 1234.50}, {u"0,005"_s, 0.01},     {u"10"_s, 10.0},
        {u""_s, std::nullopt},    {u"abc"_s, std::nullopt}};
    for (const auto &[text, value] : cases)
        EXPECT_EQ(LeValorLimite(text), value) << text.toStdString();
}

TEST_F(LimiteCredito, WritesOnlyTheChosenColumns)
{
    const db::RowSet clientes = pesquisa([](auto &p) { p.PCOD_VEND = u"(3)"_s; }); // 10 and 12
    AtualizacaoLimite novo;
    // Choice 1 writes the amount and leaves the date alone: customer 10 keeps 30 June 2027 and
    // customer 12 still has no date.
    novo.escolha = 1;
    novo.valor = *LeValorLimite(u"1234,5"_s);
    const db::RowSet antigos = AtualizaLimiteCredito(db, 1, 1, clientes, novo);
    ASSERT_EQ(antigos.size(), 2);
    // The returned rows hold the values from before the write, hence 1000.00 here while the table
    // already has 1234.50.
    EXPECT_DOUBLE_EQ(antigos.value(0, u"CLIVLRLIMCRD"_s).toDouble(), 1000.0);
    EXPECT_EQ(limite(10), (QVariantList{1234.50, QDate(2027, 6, 30)}));
    EXPECT_EQ(limite(12), (QVariantList{1234.50, QDate()}));
    // With choice 0 the date is written. The amount in novo is still 1234.50, so the stored amount
    // stays the same.
    novo.escolha = 0;
    novo.data = QDate(2027, 12, 31);
    AtualizaLimiteCredito(db, 1, 1, clientes, novo);
    EXPECT_EQ(limite(12), (QVariantList{1234.50, QDate(2027, 12, 31)}));
    // Customer 11 belongs to seller 4 and was not in the list, so neither run may touch it.
    EXPECT_EQ(limite(11), (QVariantList{1000.0, QDate(2027, 6, 30)}));
}

TEST_F(LimiteCredito, AFailureAtTheSecondCustomerChangesNone)
{
    const db::RowSet clientes = pesquisa();
    AtualizacaoLimite novo;
    novo.valor = 5000;
    novo.data = QDate(2027, 12, 31);
    // The last argument is called with a customer's code during the run. Throwing at 11, the
    // middle one of the three listed, must also undo what was written for 10 and leave 12 as it
    // was.
    EXPECT_THROW(AtualizaLimiteCredito(db, 1, 1, clientes, novo,
                                       [](int cliente) {
                                           if (cliente == 11)
                                               throw Error(u"falha forçada"_s);
                                       }),
                 Error);
    EXPECT_EQ(limite(10), (QVariantList{1000.0, QDate(2027, 6, 30)}));
    EXPECT_EQ(limite(12), (QVariantList{QVariant(), QDate()}));
    // Without the credit right nothing is written either.
    db.exec(u"UPDATE TUSUARIOS_MENU SET ALTERAR = 'N'"_s);
    // The failing callback is gone from this call, so the Error comes from the withdrawn right.
    EXPECT_THROW(AtualizaLimiteCredito(db, 1, 1, clientes, novo), Error);
    EXPECT_EQ(limite(10), (QVariantList{1000.0, QDate(2027, 6, 30)}));
}

TEST_F(LimiteCredito, TwoWorkstationsUpdatingTheSameCustomersLeaveOneRunsValues)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    const db::RowSet clientes = pesquisa();
    const db::ConnectionSettings settings = t.settings();
    std::atomic<int> failures{0};
    // Each thread opens its own connection, because a Qt SQL connection may only be used by the
    // thread that created it. The customer list is shared but only read.
    const auto worker = [&](double valor) {
        try {
            auto other = db::Database::open(settings, u"concorrente"_s);
            for (int i = 0; i < 20; ++i) {
                AtualizacaoLimite novo;
                novo.escolha = 1;
                novo.valor = valor;
                // In round 0 the old values may still be the fixture's 1000, 1000 and null, which
                // differ. From round 1 on this worker has written all three rows itself, so
                // unequal amounts mean two runs were mixed.
                const db::RowSet antigos = AtualizaLimiteCredito(*other, 1, 1, clientes, novo);
                // What one run read under its locks is one earlier run's whole write.
                for (qsizetype c = 1; c < antigos.size(); ++c)
                    if (antigos.value(c, u"CLIVLRLIMCRD"_s).toDouble() !=
                            antigos.value(0, u"CLIVLRLIMCRD"_s).toDouble() &&
                        i > 0)
                        ++failures;
            }
        } catch (...) {
            // An exception leaving a thread's function would end the whole program, so it is
            // counted and reported after the joins.
            ++failures;
        }
    };
    std::thread a(worker, 111.0);
    std::thread b(worker, 222.0);
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 0);
    // Either worker may finish last; what matters is that all three customers carry the same
    // worker's amount.
    const double v10 = limite(10).at(0).toDouble();
    EXPECT_TRUE(v10 == 111.0 || v10 == 222.0);
    EXPECT_DOUBLE_EQ(limite(11).at(0).toDouble(), v10);
    EXPECT_DOUBLE_EQ(limite(12).at(0).toDouble(), v10);
}

// Among the company's thousands of customers of twenty sellers, never analysed and analysed:
// each listed customer is locked and written by its whole key.
TEST_F(LimiteCredito, EachCustomerIsLockedAndWrittenByItsKeyAmongThousands)
{
    // The list is taken before the new customers exist: 150 of the 3000 inserted below also get
    // seller 3 (5003, 5023 and so on) and would otherwise be listed too.
    const db::RowSet clientes = pesquisa([](auto &p) { p.PCOD_VEND = u"(3)"_s; }); // 10 and 12
    db.exec(u"WITH RECURSIVE N (X) AS (SELECT 5001 UNION ALL SELECT X + 1 FROM N WHERE X < 8000)"
            " INSERT INTO TCLIENTES (COD_EMP, COD_CLI, PESSOA_FJ, NOME_FANTASIA, VENDEDOR)"
            " SELECT 1, X, 'J', 'CLIENTE ' || X, X % 20 FROM N"_s);
    AtualizacaoLimite novo;
    novo.escolha = 1;
    novo.valor = 1500;
    db::StatementRecorder gravador;
    // Recording covers the update alone, so the search and the later check by limite don't reach
    // the plan report.
    db.setStatementRecorder(&gravador);
    EXPECT_EQ(AtualizaLimiteCredito(db, 1, 1, clientes, novo).size(), 2);
    db.setStatementRecorder(nullptr);
    EXPECT_EQ(limite(12), (QVariantList{1500.0, QDate()}));
    tarvo::testing::ReportScansFreshThenAnalysed(db, gravador.statements(), {u"TCLIENTES"_s},
                                                 "credit limit's customers");
}
