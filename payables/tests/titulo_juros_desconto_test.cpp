/*
 * Runs the routines that book and cancel a title for interest or a discount against a test
 * database and reads the stored rows back. A title and its paid instalment are booked together,
 * under a number that follows the highest one in the table, so the tests seed titles first and
 * then check which number comes out. Cancelling searches by the same data the booking was given,
 * which is why both calls receive equal structures. Further tests cover rollback, the error
 * messages, the query plans and two workstations numbering at once.
 */
#include "payables/titulo_juros_desconto.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "payables/numero_titulo_pagar.h"
#include "payables/payables_schema.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <thread>
#include <tuple>
#include <vector>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Each test or table case builds its own Fixture and so starts with empty payables. The reference
// db is bound to t's database, so t has to stay declared before it.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, payables::registerPayablesSchema}};
    db::Database &db = t.db();

    // An existing title: FLAG, number, type, company.
    void titulo(const char *flag, int numero, const char *tipo, int empresa = 1, int forn = 77)
    {
        // The values follow the column list, not the parameter order: company and supplier come
        // first, then number, type and FLAG. No instalment is inserted, so a seeded title affects
        // the numbering without adding to the CP_PARCELAS counts.
        db.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, FLAG)"
                " VALUES (?, ?, ?, ?, ?)"_s,
                {empresa, forn, numero, QString::fromLatin1(tipo), QString::fromLatin1(flag)});
    }

    // The amount is given unsigned and negativo decides the sign stored: 10 with negativo true is
    // booked as -10. Booking and cancelling with the same arguments describe the same title.
    static payables::TituloJurosDesconto juros(const char *natureza = "JC", double valor = 10,
                                               bool negativo = true)
    {
        payables::TituloJurosDesconto t;
        t.company = 1;
        t.branch = 2;
        t.fornecedor = 900;
        t.titulo = 345;
        t.negativo = negativo;
        t.valor = valor;
        t.data = QDate(2026, 12, 1);
        t.natureza = QString::fromLatin1(natureza);
        // The blanks around the type are deliberate input. The failure test depends on this value
        // colliding with an instalment stored as plain 'JR', which needs the blanks to be dropped
        // before the insert.
        t.tipo = u" JR "_s;
        t.serie = u"1"_s;
        t.tipoDocto = u"NF"_s;
        t.contaResultado = 31;
        t.usuario = u"Ana Souza"_s;
        return t;
    }

    int count(const QString &sql) { return db.scalar(sql).toInt(); }
};

TEST(GeraTituloJurosDesconto, BooksASettledTitleWithItsPaidInstalment)
{
    Fixture f;
    const int numero = payables::GeraTituloJurosDesconto(f.db, Fixture::juros());
    EXPECT_EQ(numero, 1);
    // The join uses the whole key the two tables share (company, supplier, number, type), so a row
    // comes back only if title and instalment were written with matching keys. The checks below
    // address the columns by position in this list.
    QSqlQuery q = f.db.exec(
        u"SELECT T.COD_EMP, T.COD_FORN, T.TIPO_TITULO, T.COD_DIV, T.DOC, T.ESPECIE, T.SERIE,"
        " T.DT_EMISSAO, T.VR_TOTAL, T.SITUACAO, T.FLAG, T.DT_INC, T.USUARIO_INC, T.OBS,"
        " T.CONTA_RESULTADO_RED, P.PARCELA, P.VR_PARCELA, P.DT_VENCTO, P.DT_PAGTO,"
        " P.DT_VENCTO_ORIG FROM CP_TITULOS T JOIN CP_PARCELAS P ON P.COD_EMPR = T.COD_EMP AND"
        " P.COD_FORN = T.COD_FORN AND P.COD_TITULO = T.TITULO AND P.TIPO = T.TIPO_TITULO"
        " WHERE T.TITULO = 1"_s);
    ASSERT_TRUE(q.next());
    const QDate dia(2026, 12, 1);
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toInt(), 900);
    EXPECT_EQ(q.value(2).toString().trimmed(), u"JR"_s);
    EXPECT_EQ(q.value(3).toInt(), 2);
    EXPECT_EQ(q.value(4).toInt(), 345);
    EXPECT_EQ(q.value(5).toString(), u"NF"_s);
    EXPECT_EQ(q.value(6).toString(), u"1"_s);
    EXPECT_EQ(db::toDate(q.value(7)), dia);
    EXPECT_DOUBLE_EQ(q.value(8).toDouble(), -10);
    EXPECT_EQ(q.value(9).toString(), u"F"_s);
    EXPECT_EQ(q.value(10).toString(), u"D"_s);
    // The inclusion time is the start of the title's own day, not the moment the test runs, so the
    // expected value is fixed.
    EXPECT_EQ(db::toDateTime(q.value(11)), dia.startOfDay());
    EXPECT_EQ(q.value(12).toString(), u"Ana Souza"_s);
    // The remark and DOC cite 345, the title the interest was charged on; the new title's own
    // number here is 1.
    EXPECT_EQ(q.value(13).toString(), u"REF. A JUROS COBRADOS AO TIT.: 345-SÉRIE: 1-TIPO: NF"_s);
    EXPECT_EQ(q.value(14).toInt(), 31);
    EXPECT_EQ(q.value(15).toInt(), 1);
    EXPECT_DOUBLE_EQ(q.value(16).toDouble(), -10);
    // Due date, payment date and original due date all equal the title's date: the instalment is
    // born paid on the day it falls due.
    for (int c : {17, 18, 19}) {
        EXPECT_EQ(db::toDate(q.value(c)), dia) << c;
    }
    // A second joined row would mean more than one instalment for the title.
    EXPECT_FALSE(q.next());
}

TEST(GeraTituloJurosDesconto, NumbersAfterTheHighestExpenseTitleThatIsNoOrderDiscount)
{
    struct Case {
        const char *name;
        // Each tuple is FLAG, number, type and company, in the order Fixture::titulo takes them.
        std::vector<std::tuple<const char *, int, const char *, int>> existentes;
        int esperado;
    };
    // The number is the highest among FLAG 'D' titles whose type is not 'PV', plus one, and at
    // least 1. With 7 in company 1 and 40 in company 3 the result is 41, because companies share
    // the sequence; with only -4 stored, the sum -3 gives way to 1.
    const Case cases[] = {
        {"first of the database", {}, 1},
        {"after the highest, whatever company", {{"D", 7, "DP", 1}, {"D", 40, "JR", 3}}, 41},
        {"order discounts ignored", {{"D", 5, "DP", 1}, {"D", 900, "PV", 1}}, 6},
        {"supplier titles ignored", {{"D", 5, "DP", 1}, {"F", 800, "NF", 1}}, 6},
        {"only order discounts", {{"D", 900, "PV", 2}}, 1},
        {"highest below one", {{"D", -4, "DP", 1}}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        // The titles go in before the first booking, since the number is taken from what the table
        // holds at that moment.
        for (const auto &[flag, numero, tipo, empresa] : c.existentes)
            f.titulo(flag, numero, tipo, empresa);
        EXPECT_EQ(payables::GeraTituloJurosDesconto(f.db, Fixture::juros()), c.esperado);
        // The next call takes the one after.
        EXPECT_EQ(payables::GeraTituloJurosDesconto(f.db, Fixture::juros("DC", 5, false)),
                  c.esperado + 1);
    }
}

TEST(GeraTituloJurosDesconto, SignAndRemarkOfEachKind)
{
    // The input amount is 10 in every case, while valor is the signed amount expected in both
    // tables. A case with grava false checks the text without touching the database.
    struct Case {
        const char *natureza;
        bool negativo;
        QString serie;
        QString tipoDocto;
        double valor;
        QString obs;
        bool grava = true;
    };
    // Source type 'DP' leaves the series out of the remark even when there is one, as the 'JP'
    // case with series 9 shows; the other types keep the label. In the last case the text before
    // the type's value takes 63 characters, so 17 of its 26 letters fit, A to Q.
    const Case cases[] = {
        {"DO", true, u""_s, u"DP"_s, -10, u"REF. A DESCONTO OBTIDO AO TIT.: 345-TIPO: DP"_s},
        {"JC", true, u"1"_s, u"NF"_s, -10,
         u"REF. A JUROS COBRADOS AO TIT.: 345-SÉRIE: 1-TIPO: NF"_s},
        {"JP", false, u"9"_s, u"DP"_s, 10, u"REF. A JUROS PAGOS AO TIT.: 345-TIPO: DP"_s},
        {"DC", false, u"1"_s, u"NF"_s, 10,
         u"REF. A DESCONTO CONCEDIDO AO TIT.: 345-SÉRIE: 1-TIPO: NF"_s},
        // An empty series leaves nothing between its label and the type's.
        {"DC", false, u""_s, u"BOL"_s, 10,
         u"REF. A DESCONTO CONCEDIDO AO TIT.: 345-SÉRIE: -TIPO: BOL"_s},
        // Cut to the column's 80 characters (a type longer than ESPECIE takes: the remark alone).
        {"DC", false, u"ABCDEFGHIJ"_s, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"_s, 10,
         u"REF. A DESCONTO CONCEDIDO AO TIT.: 345-SÉRIE: ABCDEFGHIJ-TIPO: ABCDEFGHIJKLMNOPQ"_s,
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.obs.toStdString());
        Fixture f;
        payables::TituloJurosDesconto t = Fixture::juros(c.natureza, 10, c.negativo);
        t.serie = c.serie;
        t.tipoDocto = c.tipoDocto;
        EXPECT_EQ(payables::ObservacaoJurosDesconto(t), c.obs);
        EXPECT_LE(c.obs.size(), 80);
        if (!c.grava)
            continue;
        payables::GeraTituloJurosDesconto(f.db, t);
        // No WHERE is needed: this case's database holds the one title just booked.
        EXPECT_DOUBLE_EQ(f.db.scalar(u"SELECT VR_TOTAL FROM CP_TITULOS"_s).toDouble(), c.valor);
        EXPECT_DOUBLE_EQ(f.db.scalar(u"SELECT VR_PARCELA FROM CP_PARCELAS"_s).toDouble(), c.valor);
        EXPECT_EQ(f.db.scalar(u"SELECT OBS FROM CP_TITULOS"_s).toString(), c.obs);
    }
}

// A third decimal never reaches the table: 2.345 is stored as 2.35, positive because negativo is
// false.
TEST(GeraTituloJurosDesconto, RoundsTheAmountToTheCent)
{
    Fixture f;
    payables::GeraTituloJurosDesconto(f.db, Fixture::juros("JP", 2.345, false));
    EXPECT_DOUBLE_EQ(f.db.scalar(u"SELECT VR_TOTAL FROM CP_TITULOS"_s).toDouble(), 2.35);
}

// The settlement is one transaction: the title joins it, and a failure reaches the caller with
// the message, so that the whole settlement rolls back.
TEST(GeraTituloJurosDesconto, JoinsTheCallersTransactionAndRaisesItsFailures)
{
    Fixture f;
    {
        db::Transaction tx(f.db);
        payables::GeraTituloJurosDesconto(f.db, Fixture::juros());
        // Still being inside the transaction shows that the routine did not end the one it was
        // called in.
        ASSERT_TRUE(f.db.inTransaction());
        // Not committed by the routine: the caller's rollback takes it away.
    }
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CP_TITULOS"_s), 0);

    // A title already holding the number's key makes the insert fail.
    f.titulo("D", 3, "JR", 1, 900);
    // The highest expense title is 3, so the routine takes 4, for which this instalment already
    // exists. The title goes in and the instalment then fails, which is the case where half a
    // booking could be left behind.
    f.db.exec(u"INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA)"
              " VALUES (1, 900, 4, 'JR', 1)"_s);
    try {
        payables::GeraTituloJurosDesconto(f.db, Fixture::juros());
        ADD_FAILURE() << "no failure";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().startsWith(u"Erro na gravação da parcela. Msg Orig.: "_s))
            << e.message().toStdString();
    }
    // The one title is the seeded number 3. Number 4 was undone with its failed instalment,
    // although the test opened no transaction around this call.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CP_TITULOS"_s), 1);

    payables::TituloJurosDesconto semTipo = Fixture::juros();
    // Without a type the title's own insert is the one that fails, so the message names the title
    // and not the instalment.
    semTipo.tipo.clear();
    try {
        payables::GeraTituloJurosDesconto(f.db, semTipo);
        ADD_FAILURE() << "no failure";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().startsWith(u"Erro na gravação do título. Msg Orig.: "_s))
            << e.message().toStdString();
    }
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CP_TITULOS"_s), 1);
}

TEST(EstornaTituloJurosDesconto, RemovesTheLastTitleOfThatSourceKindAndAmount)
{
    Fixture f;
    // Books the default title after one change made by the caller, so each title below differs
    // from the search data in one respect at most. The numbers run from 1 in call order.
    const auto gera = [&f](auto &&muda) {
        payables::TituloJurosDesconto t = Fixture::juros();
        muda(t);
        return payables::GeraTituloJurosDesconto(f.db, t);
    };
    gera([](auto &) {});                          // 1: -10
    gera([](auto &t) { t.valor = 4; });           // 2: -4
    gera([](auto &) {});                          // 3: -10, another instalment
    gera([](auto &t) { t.serie = u"2"_s; });      // 4: other series
    gera([](auto &t) { t.tipoDocto = u"DP"_s; }); // 5: other source type
    gera([](auto &t) { t.branch = 5; });          // 6: other branch
    gera([](auto &t) { t.tipo = u"DC"_s; });      // 7: other title type
    gera([](auto &t) { t.titulo = 346; });        // 8: other source
    gera([](auto &t) { t.negativo = false; });    // 9: +10
    // Lists the numbers left in ascending order, so a wrong removal shows which title went.
    const auto restantes = [&f] {
        QList<int> out;
        QSqlQuery q = f.db.exec(u"SELECT TITULO FROM CP_TITULOS ORDER BY TITULO"_s);
        while (q.next())
            out << q.value(0).toInt();
        return out;
    };
    // Titles 1 and 3 both match the data, and the highest number goes first. The second call then
    // removes 1, and the third finds nothing and returns false instead of raising an error.
    EXPECT_TRUE(payables::EstornaTituloJurosDesconto(f.db, Fixture::juros()));
    EXPECT_EQ(restantes(), (QList<int>{1, 2, 4, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(payables::EstornaTituloJurosDesconto(f.db, Fixture::juros()));
    EXPECT_EQ(restantes(), (QList<int>{2, 4, 5, 6, 7, 8, 9}));
    EXPECT_FALSE(payables::EstornaTituloJurosDesconto(f.db, Fixture::juros()));
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CP_PARCELAS WHERE COD_TITULO IN (1, 3)"_s), 0);
    // Nine bookings less two removals leave seven instalments, so each cancelled title took its
    // own instalment and no other.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CP_PARCELAS"_s), 7);
}

// A settlement books and a cancellation removes its title without reading the payables whole.
TEST(GeraTituloJurosDesconto, NumberingAndRemovalReadNoBigTableWhole)
{
    if (TestDatabase::onPostgres()) {
        GTEST_SKIP() << "the query plans checked are SQLite's";
    }
    Fixture f;
    // Mixes both FLAG values, types and companies: odd numbers are expense titles of company 2,
    // multiples of 3 are 'PV'. The highest expense title that counts is 19, so the booking takes
    // 20.
    for (int n = 1; n <= 20; ++n) {
        f.titulo(n % 2 ? "D" : "F", n, n % 3 ? "DP" : "PV", 1 + n % 2);
    }
    db::StatementRecorder recorder;
    f.db.setStatementRecorder(&recorder);
    payables::GeraTituloJurosDesconto(f.db, Fixture::juros());
    payables::EstornaTituloJurosDesconto(f.db, Fixture::juros());
    // Detached before the plans are read: the EXPLAIN statements go through the same database and
    // must not join the list being walked. The recorder is also destroyed before the fixture.
    f.db.setStatementRecorder(nullptr);
    // Guards against an empty recording, with which the loops below would pass without checking
    // anything.
    ASSERT_GE(recorder.statements().size(), 4u);
    for (const auto &scan : tarvo::testing::ScansOfBigTables(f.db, recorder.statements())) {
        ADD_FAILURE() << scan.table.toStdString() << ": " << scan.sql.toStdString() << "\n  "
                      << scan.planLine.toStdString();
    }
    // SQLite shows the largest number read from the table itself as a SEARCH with no index.
    for (const auto &st : recorder.statements()) {
        QSqlQuery plano = f.db.exec(u"EXPLAIN QUERY PLAN "_s + st.sql, st.firstValues);
        while (plano.next()) {
            const QString linha = plano.value(3).toString();
            // Column 3 of SQLite's plan holds the readable step. "SEARCH CP_TITULOS USING INDEX
            // ..." passes; a step naming a CP_ table without USING is reported.
            if (linha.contains(u" CP_"_s) && !linha.contains(u" USING "_s)) {
                ADD_FAILURE() << st.sql.toStdString() << "\n  " << linha.toStdString();
            }
        }
    }
}

// The next number of each kind beside a small company's few hundred titles of both kinds and
// another company's, never analysed and analysed, in the first run's plan and the reused one: the
// top entry of the kind's own index, not all its entries.
TEST(GeraTituloJurosDesconto, TheNextNumberOfEachKindIsTheTopOfItsIndex)
{
    Fixture f;
    // Numbers 1 to 300 in company 1: even ones are supplier titles, odd ones expense titles, and
    // multiples of 7 are of type 'PV'. 299 is odd and no multiple of 7, so it counts and the next
    // expense number is 300.
    f.db.exec(u"WITH RECURSIVE N (X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N WHERE X < 300)"
              " INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, FLAG)"
              " SELECT 1, 77, X, CASE WHEN X % 7 = 0 THEN 'PV' ELSE 'DP' END,"
              " CASE WHEN X % 2 = 0 THEN 'F' ELSE 'D' END FROM N"_s);
    tarvo::testing::FillAnotherCompany(f.db, {u"CP_TITULOS"_s});
    // Expense titles: 299 is the highest odd number; the other company's are all supplier titles.
    const struct {
        const char *flag;
        int esperado;
    } casos[] = {{"D", 300}, {"F", tarvo::testing::kAnotherCompanysFirstKey + 2000}};
    // The supplier number expected above lies past the other company's keys and not at 301, which
    // company 1's own titles would give: this sequence spans companies too.
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    for (const auto &c : casos) {
        db::Transaction tx(f.db);
        EXPECT_EQ(
            payables::ProximoNumeroTituloPagar(f.db, QString::fromLatin1(c.flag), 1, 900, u"JR"_s),
            c.esperado)
            << c.flag;
    }
    f.db.setStatementRecorder(nullptr);
    tarvo::testing::ReportScansFreshRestoredThenAnalysed(
        f.db, gravador.statements(), tarvo::testing::LargeTables(), "next payable number");
}

// Two workstations settling at once never take one number: the second waits for the first's
// commit and numbers after it.
TEST(GeraTituloJurosDesconto, TwoWorkstationsNeverShareANumber)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Fixture f;
    f.titulo("D", 7, "DP", 2);
    // Holds the second workstation back until the first has taken its number, so the order of the
    // two is fixed and the expected numbers can be exact.
    std::latch numerou(2);
    std::atomic<bool> gravou{false};
    bool esperou = false;
    int primeiro = 0;
    int segundo = 0;
    tarvo::testing::onTwoWorkstations(f.t, u"juros"_s, [&](int estacao, db::Database &db) {
        if (estacao == 0) {
            db::Transaction tx(db);
            primeiro = payables::GeraTituloJurosDesconto(db, Fixture::juros());
            numerou.arrive_and_wait();
            // Gives the second workstation time to ask for its number while this transaction is
            // still open. Without the pause it might arrive after the commit and never have to
            // wait.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            // Set before the commit, because the commit is what releases the other workstation;
            // set afterwards, the flag could still be false when it is read there.
            gravou = true;
            tx.commit();
            return;
        }
        numerou.arrive_and_wait();
        db::Transaction tx(db);
        payables::TituloJurosDesconto t = Fixture::juros("DC", 5, false);
        // Another company than the first booking's, which shows that the wait covers the sequence
        // as a whole and not one company's titles.
        t.company = 2;
        segundo = payables::GeraTituloJurosDesconto(db, t);
        // True only if the number arrived after the first workstation was about to commit; a call
        // that did not wait would return during the pause and read false.
        esperou = gravou.load();
        tx.commit();
    });
    // The seeded title 7 belongs to company 2, yet company 1 continues from it with 8, and company
    // 2 then gets 9.
    EXPECT_EQ(primeiro, 8);
    EXPECT_TRUE(esperou);
    EXPECT_EQ(segundo, 9);
    EXPECT_EQ(f.count(u"SELECT COUNT(DISTINCT TITULO) FROM CP_TITULOS WHERE TITULO > 7"_s), 2);
}

} // namespace
