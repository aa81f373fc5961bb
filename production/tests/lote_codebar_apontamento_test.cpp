// The warehouse lot of a production record: made once per record with its receipt carrying the
// record number, another made only after a cancellation, nothing left behind by a failure, and
// one lot when two workstations ask at once.

#include "production/lote_codebar_apontamento.h"

#include "producao_fixture.h"

#include "framework/testing/failing_table.h"
#include "framework/testing/two_workstations.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace tarvo;
using namespace tarvo::production;
using namespace tarvo::production::testing;
using namespace Qt::StringLiterals;

namespace {

// Checks when a warehouse lot is made for production record 7, when the earlier one is handed back
// instead, and what an error leaves in the tables. Fixture stores the record in branch 2 and gives
// the two branches different suppliers, so a wrong choice shows. GeraLoteCodeBarApontamento is
// given company and record but no branch, and LoteCodeBarDoApontamento, which does take the
// branch, must then find the same lot. lotes() turns lots and receipts into text, so one
// comparison covers both tables.
struct Fixture : ProducaoFixture {
    Fixture()
    {
        // Record 7 of branch 2; the company's supplier is the first branch's.
        db.exec(u"INSERT INTO PCP_APONTAMENTO_PRODUCAO (COD_EMP, COD_DIV, COD_APONT) VALUES"
                " (1, 2, 7)"_s);
        db.exec(u"INSERT INTO LG_CODEBAR_PARAM (COD_EMP, COD_DIV, COD_FORN) VALUES (1, 2, 88),"
                " (1, 1, 77)"_s);
    }
    // "lot branch origin situation | supplier NF order series" of every receipt, in order.
    QStringList lotes()
    {
        // The left join keeps a lot that has no receipt, so an empty list means that no lot exists
        // at all.
        QSqlQuery q = db.exec(u"SELECT L.COD_LOTE, L.COD_DIV, L.ORIG_LOTE, L.SITUACAO,"
                              " L.COD_FORN_LOTE, R.COD_FORN, R.NF, R.PED_COMPRA, R.SERIE,"
                              " L.USUARIO_CAD FROM LG_CODEBAR_LOTE L LEFT JOIN"
                              " LG_CODEBAR_RECEBIMENTO R ON (R.COD_EMP = L.COD_EMP AND R.COD_DIV"
                              " = L.COD_DIV AND R.COD_LOTE = L.COD_LOTE) ORDER BY L.COD_LOTE"_s);
        QStringList out;
        while (q.next()) {
            QStringList c;
            // The bound must match the ten columns selected. Empty values keep their place, which
            // is why an empty series shows as two spaces.
            for (int i = 0; i < 10; ++i)
                c << q.value(i).toString();
            out << c.join(u' ');
        }
        return out;
    }
};

TEST(LoteCodeBarApontamento, MadeOnceWithTheRecordAsTheReceiptsDocument)
{
    Fixture f;
    EXPECT_TRUE(LoteCodeBarDoApontamento(f.db, 1, 2, 7).isEmpty());
    const ResultadoLoteCodeBarApontamento r = GeraLoteCodeBarApontamento(f.db, 1, 7, u"ANA"_s);
    EXPECT_FALSE(r.erro) << r.mensagem.toStdString();
    EXPECT_FALSE(r.jaExistia);
    // Today's date, 15/03/2026, as year, month and day, then a sequence starting at 001.
    EXPECT_EQ(r.lote, u"260315001"_s);
    EXPECT_EQ(r.mensagem, u"Lote ZodeZev gerado com sucesso!\nNº do lote: 260315001"_s);
    // Branch 2, origin 1, situation A, supplier 77 on lot and receipt, the record number 7 as NF,
    // order 0, no series.
    EXPECT_EQ(f.lotes(), QStringList{u"260315001 2 1 A 77 77 7 0  ANA"_s});
    EXPECT_EQ(LoteCodeBarDoApontamento(f.db, 1, 2, 7), u"260315001"_s);

    const ResultadoLoteCodeBarApontamento outra = GeraLoteCodeBarApontamento(f.db, 1, 7, u"ANA"_s);
    // Asking again is no error: the stored lot is returned and nothing is written.
    EXPECT_TRUE(outra.jaExistia);
    EXPECT_EQ(outra.lote, u"260315001"_s);
    EXPECT_EQ(outra.mensagem,
              u"Lote ZodeZev já gerado para o apontamento selecionado!\nNº do lote: 260315001"_s);
    EXPECT_EQ(f.lotes().size(), 1);
}

TEST(LoteCodeBarApontamento, OnlyAProductionLotOfTheBranchNotCancelledCounts)
{
    Fixture f;
    // A purchase lot with invoice 7, a production lot of branch 1 for its record 7: neither is
    // record 7 of branch 2's.
    for (const auto &[div, lote, origem] :
         {std::tuple{2, u"260301001"_s, 0}, std::tuple{1, u"260301002"_s, 1}}) {
        f.db.exec(u"INSERT INTO LG_CODEBAR_LOTE (COD_EMP, COD_DIV, COD_LOTE, SITUACAO, ORIG_LOTE)"
                  " VALUES (1, ?, ?, 'A', ?)"_s,
                  {div, lote, origem});
        // Both receipts carry 7 as NF, so the document number alone cannot tell whose lot it is.
        f.db.exec(u"INSERT INTO LG_CODEBAR_RECEBIMENTO (COD_EMP, COD_DIV, COD_LOTE, PED_COMPRA,"
                  " COD_FORN, NF, SERIE) VALUES (1, ?, ?, 0, 77, 7, '')"_s,
                  {div, lote});
    }
    EXPECT_TRUE(LoteCodeBarDoApontamento(f.db, 1, 2, 7).isEmpty());
    const QString primeiro = GeraLoteCodeBarApontamento(f.db, 1, 7, u"ANA"_s).lote;
    ASSERT_EQ(primeiro, u"260315001"_s);
    f.db.exec(u"UPDATE LG_CODEBAR_LOTE SET SITUACAO = 'C' WHERE COD_LOTE = ?"_s, {primeiro});
    const ResultadoLoteCodeBarApontamento r = GeraLoteCodeBarApontamento(f.db, 1, 7, u"ANA"_s);
    EXPECT_FALSE(r.jaExistia);
    // The cancelled lot keeps its number: the next one is 002, not 001 again.
    EXPECT_EQ(r.lote, u"260315002"_s);
    EXPECT_EQ(LoteCodeBarDoApontamento(f.db, 1, 2, 7), u"260315002"_s);
}

TEST(LoteCodeBarApontamento, AFailedReceiptLeavesNoLot)
{
    Fixture f;
    {
        tarvo::testing::FalhaAoGravar falha(f.db, u"LG_CODEBAR_RECEBIMENTO"_s, u"disco cheio"_s);
        const ResultadoLoteCodeBarApontamento r = GeraLoteCodeBarApontamento(f.db, 1, 7, u"ANA"_s);
        // The failure is reported in the result and not thrown.
        EXPECT_TRUE(r.erro);
        EXPECT_TRUE(r.lote.isEmpty());
        // Only the opening is compared, since the rest is the original error text.
        EXPECT_TRUE(r.mensagem.startsWith(u"Erro ao gerar o lote ZodeZev! Msg.Original: "_s))
            << r.mensagem.toStdString();
    }
    EXPECT_TRUE(f.lotes().isEmpty());
}

TEST(LoteCodeBarApontamento, TwoDesksAskingAtOnceMakeOneLot)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Fixture f;
    // One slot per workstation, so neither overwrites the other's answer.
    QString lotes[2];
    tarvo::testing::onTwoWorkstations(f.t, u"lote codebar"_s, [&](int estacao, db::Database &db) {
        // Each workstation works through its own db, so the clock is fixed on each; the lot number
        // depends on the date.
        db.setFixedClock(QDateTime(kHoje, QTime(10, 0)));
        lotes[estacao] = GeraLoteCodeBarApontamento(db, 1, 7, u"ANA"_s).lote;
    });
    EXPECT_EQ(lotes[0], lotes[1]);
    // Equal answers could also be two empty ones; the single stored lot rules that out.
    EXPECT_EQ(f.lotes().size(), 1);
}

} // namespace
