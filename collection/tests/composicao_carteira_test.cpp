/*
 * Seeds a database and takes instalments through the composition of a bank portfolio: listed as
 * available, moved into a bank and portfolio, listed there and taken back. A move works on a row
 * listed earlier, so the tests change the stored row between the listing and the move and expect a
 * refusal instead of an overwrite. The whole-list move is checked for its count, its refused rows
 * and its part in a caller's transaction. The last test needs PostgreSQL, since it holds one
 * connection's move open while another tries the same instalment.
 */
#include "collection/composicao_carteira.h"

#include "framework/db/transaction.h"
#include "receivables/tests/composicao_fixture.h"
#include "receivables/tests/settlement_fixture.h"

#include <gtest/gtest.h>

#include <thread>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;

namespace {

// The titles and portfolios of composicao_fixture.h.
struct ComposicaoFixture : tarvo::receivables::testing::SettlementFixture {
    ComposicaoFixture() { tarvo::receivables::testing::preparaComposicao(db); }

    FiltroComposicao filtro() const
    {
        FiltroComposicao f;
        f.empresa = 1;
        f.inicio = QDate(2026, 11, 1);
        f.fim = QDate(2026, 11, 30);
        f.ordem = OrdemComposicao::Titulos;
        return f;
    }

    // Keeps the list's order, so comparing the result checks the sorting as well as which titles
    // are there.
    QStringList titulos(const QList<ParcelaComposicao> &lista) const
    {
        QStringList out;
        for (const ParcelaComposicao &p : lista)
            out << p.titulo;
        return out;
    }

    // Reads the parameters and the list again on each call, so an UPDATE made between two calls
    // shows in the second.
    QStringList disponiveis() { return titulos(ParcelasDisponiveis(db, filtro(), parametros())); }
    ParametrosComposicao parametros() { return LeParametrosComposicao(db); }
};

TEST(ComposicaoCarteira, ListsOnlyOpenUnsentEffectiveInstalments)
{
    // Each case spoils title 11 one way; it must leave the available list.
    const struct {
        const char *why;
        const char *update;
    } casos[] = {
        {"paid", "UPDATE CR_PARCELAS SET DT_PAGTO = '2026-11-20 00:00:00' WHERE TITULO = 11"},
        {"registered", "UPDATE CR_PARCELAS SET OCO_REG = '02' WHERE TITULO = 11"},
        {"sent", "UPDATE CR_PARCELAS SET DT_GER_ARQ_REM = '2026-11-20 00:00:00' WHERE TITULO = 11"},
        {"composed", "UPDATE CR_PARCELAS SET BANCOB = '341', CARCOB = '109',"
                     " DT_CMP_CAR = '2026-11-20 00:00:00' WHERE TITULO = 11"},
        {"forecast", "UPDATE CR_TITULO SET OPERACAO = 'P' WHERE TITULO = 11"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.why);
        // A new fixture per case keeps one case's UPDATE from hiding title 11 in the next.
        ComposicaoFixture f;
        // Title 11 must be listed before the UPDATE, or its absence afterwards would prove
        // nothing.
        EXPECT_EQ(f.disponiveis(), (QStringList{u"10"_s, u"11"_s, u"12"_s}));
        f.db.exec(QString::fromLatin1(c.update));
        EXPECT_EQ(f.disponiveis(), (QStringList{u"10"_s, u"12"_s}));
    }
}

TEST(ComposicaoCarteira, ListsThePaymentConditionsPortfolioAndFilters)
{
    ComposicaoFixture f;
    const QList<ParcelaComposicao> lista = ParcelasDisponiveis(f.db, f.filtro(), f.parametros());
    // Stops the test here on a wrong size, because first() below must not be called on an empty
    // list.
    ASSERT_EQ(lista.size(), 3);
    EXPECT_EQ(lista.first().codBan, u"341"_s);
    EXPECT_EQ(lista.first().codCar, u"109"_s);
    EXPECT_DOUBLE_EQ(lista.first().vrPar, 100.0);
    EXPECT_DOUBLE_EQ(lista.first().vlrMinEmi, 5.0);
    EXPECT_EQ(lista.first().dtEmissao, QDate(2026, 11, 1));
    EXPECT_EQ(lista.first().nomeFantasia, u"CLIENTE 10"_s);

    FiltroComposicao outra = f.filtro();
    // The three rows listed above carry other portfolios, the first one 109, so asking for 110
    // leaves none.
    outra.carteira = u"110"_s;
    EXPECT_TRUE(ParcelasDisponiveis(f.db, outra, f.parametros()).isEmpty());
    outra = f.filtro();
    // A range of one day, just before the period that listed the three rows.
    outra.inicio = outra.fim = QDate(2026, 10, 31);
    EXPECT_TRUE(ParcelasDisponiveis(f.db, outra, f.parametros()).isEmpty());
    // "Emissão Interna" takes only instalments with a boleto.
    outra = f.filtro();
    outra.emissaoInterna = true;
    EXPECT_TRUE(ParcelasDisponiveis(f.db, outra, f.parametros()).isEmpty());
}

// Kept as the rule stands: the boleto's portfolio needs a boleto, the unchecked box excludes it.
TEST(ComposicaoCarteira, BoletoPortfoliosWithoutInternalIssueListNothing)
{
    ComposicaoFixture f;
    f.db.exec(u"UPDATE CR_PARAMETROS SET DEF_BAN_CAR_BOLETOS = 'S'"_s);
    EXPECT_TRUE(f.disponiveis().isEmpty());
    // NULL acts like 'S' here: the list stays empty, while the value the fixture starts with lets
    // three rows through.
    f.db.exec(u"UPDATE CR_PARAMETROS SET DEF_BAN_CAR_BOLETOS = NULL"_s);
    EXPECT_TRUE(f.disponiveis().isEmpty());
}

TEST(ComposicaoCarteira, MovesDownAndUpAndRefusesWhatWasTakenMeanwhile)
{
    ComposicaoFixture f;
    // Set before the move, which takes its date from this clock. The 15:30 shows that the time is
    // dropped: DT_CMP_CAR is expected at 00:00.
    f.db.setFixedClock(QDateTime(QDate(2026, 11, 25), QTime(15, 30)));
    const QList<ParcelaComposicao> lista = ParcelasDisponiveis(f.db, f.filtro(), f.parametros());
    ASSERT_TRUE(ComporParcela(f.db, lista.at(0), u"341"_s, u"109"_s));
    EXPECT_EQ(f.disponiveis(), (QStringList{u"11"_s, u"12"_s}));
    const QList<ParcelaComposicao> cob =
        ParcelasCobranca(f.db, 1, u"341"_s, u"109"_s, f.parametros(), false);
    ASSERT_EQ(f.titulos(cob), QStringList{u"10"_s});
    EXPECT_EQ(f.scalar(u"SELECT DT_CMP_CAR FROM CR_PARCELAS WHERE TITULO = 10"_s).toDateTime(),
              QDateTime(QDate(2026, 11, 25), QTime(0, 0)));
    // A second move of the same listed row changes nothing.
    EXPECT_FALSE(ComporParcela(f.db, lista.at(0), u"341"_s, u"110"_s));
    // Still 109 and not 110: the refused move must leave the first one's portfolio in place.
    // trimmed() keeps any padding of the column out of the comparison.
    EXPECT_EQ(f.scalar(u"SELECT CARCOB FROM CR_PARCELAS WHERE TITULO = 10"_s).toString().trimmed(),
              u"109"_s);
    // Once its file was generated it can no longer be taken back.
    f.db.exec(u"UPDATE CR_PARCELAS SET DT_GER_ARQ_REM = '2026-11-26 00:00:00' WHERE TITULO = 10"_s);
    // cob was read before the file date was written, so the refusal has to come from the stored
    // row and not from the listed copy. The same copy is accepted below once the date is cleared.
    EXPECT_FALSE(RetirarParcela(f.db, cob.at(0), u"341"_s, u"109"_s));
    f.db.exec(u"UPDATE CR_PARCELAS SET DT_GER_ARQ_REM = NULL WHERE TITULO = 10"_s);
    EXPECT_TRUE(RetirarParcela(f.db, cob.at(0), u"341"_s, u"109"_s));
    EXPECT_EQ(f.disponiveis(), (QStringList{u"10"_s, u"11"_s, u"12"_s}));
    EXPECT_TRUE(f.scalar(u"SELECT DT_CMP_CAR FROM CR_PARCELAS WHERE TITULO = 10"_s).isNull());
}

TEST(ComposicaoCarteira, MoveAllReportsTheRowsTakenMeanwhile)
{
    ComposicaoFixture f;
    const QList<ParcelaComposicao> lista = ParcelasDisponiveis(f.db, f.filtro(), f.parametros());
    // Done after the list was read, as another user would: title 11 is still in lista but already
    // belongs to portfolio 110.
    f.db.exec(u"UPDATE CR_PARCELAS SET BANCOB = '341', CARCOB = '110',"
              " DT_CMP_CAR = '2026-11-20 00:00:00' WHERE TITULO = 11"_s);
    const ResultadoComposicao r = MoverTodas(f.db, lista, u"341"_s, u"109"_s, true);
    EXPECT_EQ(r.movidas, 2);
    ASSERT_EQ(f.titulos(r.recusadas), QStringList{u"11"_s});
    // A refused row is shown as title/instalment (type) after a carriage return. Only the end is
    // compared, so the introductory wording is free to change.
    EXPECT_TRUE(MensagemParcelasRecusadas(r.recusadas).endsWith(u"\r11/1 (NF)"_s));
    EXPECT_EQ(f.titulos(ParcelasCobranca(f.db, 1, u"341"_s, u"109"_s, f.parametros(), false)),
              (QStringList{u"10"_s, u"12"_s}));
    // With false the same call takes the rows back out. The list is read again because the rows
    // changed when they were composed.
    const ResultadoComposicao acima = MoverTodas(
        f.db, ParcelasCobranca(f.db, 1, u"341"_s, u"109"_s, f.parametros(), false), u"341"_s,
        u"109"_s, false);
    EXPECT_EQ(acima.movidas, 2);
    EXPECT_TRUE(acima.recusadas.isEmpty());
}

// "Todos" writes in one transaction: inside a caller's one, it goes with its rollback.
TEST(ComposicaoCarteira, MoveAllJoinsTheCallersTransaction)
{
    ComposicaoFixture f;
    const QList<ParcelaComposicao> lista = ParcelasDisponiveis(f.db, f.filtro(), f.parametros());
    {
        // Never committed, so leaving the block rolls it back. Had MoverTodas committed on its
        // own, the three titles would be missing from the list read afterwards.
        db::Transaction tx(f.db);
        EXPECT_EQ(MoverTodas(f.db, lista, u"341"_s, u"109"_s, true).movidas, 3);
    }
    EXPECT_EQ(f.disponiveis(), (QStringList{u"10"_s, u"11"_s, u"12"_s}));
}

TEST(ComposicaoCarteira, TwoWorkstationsComposingOneInstalmentMoveItOnce)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the conditional update is the guard";
    ComposicaoFixture f;
    const QList<ParcelaComposicao> lista = ParcelasDisponiveis(f.db, f.filtro(), f.parametros());
    const ParcelaComposicao p = lista.at(1);
    auto outra = f.t.openAnother(u"outra estação"_s);
    // Both read the list; the first holds its move open while the second tries the same row.
    db::Transaction tx(f.db);
    ASSERT_TRUE(ComporParcela(f.db, p, u"341"_s, u"109"_s));
    // Starts true so that the check below fails unless the thread really stored a refusal.
    bool segunda = true;
    std::thread t([&] {
        // A connection of its own, because a move made on the first one would run inside the open
        // transaction and never wait for it.
        auto db = db::Database::open(f.t.settings(), u"concorrente"_s);
        segunda = ComporParcela(*db, p, u"341"_s, u"110"_s);
    });
    // Gives the thread time to reach the locked row. If it comes later it finds the committed move
    // and is refused all the same, so a slow machine does not fail the test.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Commit must come before join: the thread's update waits for this transaction's row lock, and
    // joining first would leave both waiting forever.
    tx.commit();
    t.join();
    EXPECT_FALSE(segunda);
    // Read through a third connection, which sees only what was committed: the first move's 109,
    // not the second's 110.
    EXPECT_EQ(outra->scalar(u"SELECT CARCOB FROM CR_PARCELAS WHERE TITULO = 11"_s)
                  .toString()
                  .trimmed(),
              u"109"_s);
    // The second workstation's "Todos" reports it and moves the others.
    const ResultadoComposicao r = MoverTodas(*outra, lista, u"341"_s, u"110"_s, true);
    // lista still holds the three titles as first read: 10 and 12 are free and go to 110, and 11
    // is refused.
    EXPECT_EQ(r.movidas, 2);
    EXPECT_EQ(f.titulos(r.recusadas), QStringList{u"11"_s});
}

} // namespace
