/*
 * Follows price releases for the point of sale through GravaLiberacaoPrecosPdv and
 * CancelaLiberacaoPrecosPdv. One table holds two kinds of row: ACAO 'I' is a release and ACAO 'C'
 * records a cancellation, so cancelling sets STATUS 'C' on the release and also adds a row. A save
 * reports success in sucesso, a refusal in recusa, or sets perguntaSubstituir to have the caller
 * ask and call again with true. The situacoes helper returns a branch's rows in code order, so an
 * extra, missing or misplaced row fails the comparison.
 */
#include "retail/liberacao_precos_pdv.h"

#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/test_database.h"
#include "retail/retail_schema.h"

#include <QSqlQuery>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::retail;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Branches 1 and 2 of company 1; user 7 "ANA".
struct LiberacaoDb {
    TestDatabase t{{app::registerAppSchema, registerRetailSchema}};

    LiberacaoDb()
    {
        db().exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'LOJA "
                  "CENTRO'), (1, 2, 'LOJA BAIRRO')"_s);
        db().exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO) VALUES (1, 7, "
                  "'ANA', 'ANA')"_s);
    }
    db::Database &db() { return t.db(); }

    // Always company 1 and user 7. When instantaneo is true the date may be null, as the instant
    // release below shows.
    LiberacaoPrecosPdv liberacao(const QDateTime &quando, int filial = 1, bool instantaneo = false)
    {
        return {1, filial, 7, quando, instantaneo};
    }
    // Taken from the database's clock, not the test machine's, so the two can't disagree about
    // what is in the future.
    QDateTime amanha() { return QDateTime(db().serverDateTime().date().addDays(1), QTime(0, 0)); }
    // A release already in force, recorded directly.
    void emVigor(int codigo, int filial = 1)
    {
        // The code doubles as the age in days: release 1 took effect yesterday and release 2 the
        // day before. Writing the row directly is what allows a start in the past, which the save
        // refuses.
        db().exec(u"INSERT INTO PV_PDV_CONTROLE_INTEGRACAO_API (COD_INTEGRACAO, COD_EMP, COD_DIV, "
                  "DT_VALIDOAPARTIRDE, ACAO, COD_USER, DATA, STATUS) VALUES (?, 1, ?, ?, 'I', 7, "
                  "?, 'A')"_s,
                  {codigo, filial, db().serverDateTime().addDays(-codigo),
                   db().serverDateTime().addDays(-codigo)});
    }
    // "I:A" for each release of the branch, by code.
    QStringList situacoes(int filial = 1)
    {
        QSqlQuery q = db().exec(u"SELECT ACAO, STATUS FROM PV_PDV_CONTROLE_INTEGRACAO_API WHERE "
                                "COD_DIV = ? ORDER BY COD_INTEGRACAO"_s,
                                {filial});
        QStringList s;
        while (q.next())
            s << q.value(0).toString() + u":"_s + q.value(1).toString();
        return s;
    }
};

TEST(LiberacaoPrecosPdvTest, ASecondFutureReleaseAsksAndYesReplacesThePendingOne)
{
    LiberacaoDb f;
    EXPECT_EQ(GravaLiberacaoPrecosPdv(f.db(), f.liberacao(f.amanha()), false).sucesso,
              u"Agendamento realizado com sucesso"_s);
    EXPECT_EQ(f.situacoes(), QStringList{u"I:A"_s});

    // With false as the last argument, a pending release makes the save stop and ask.
    const ResultadoLiberacaoPdv pergunta =
        GravaLiberacaoPrecosPdv(f.db(), f.liberacao(f.amanha().addDays(1)), false);
    EXPECT_TRUE(pergunta.perguntaSubstituir);
    EXPECT_EQ(f.situacoes(), QStringList{u"I:A"_s}) << "nothing written before the answer";

    EXPECT_FALSE(GravaLiberacaoPrecosPdv(f.db(), f.liberacao(f.amanha().addDays(1)), true)
                     .sucesso.isEmpty());
    // The old release is cancelled, its cancellation is recorded, and then the new release is
    // added, hence codes 1, 2 and 3 in that order.
    EXPECT_EQ(f.situacoes(), (QStringList{u"I:C"_s, u"C:C"_s, u"I:A"_s}));
    EXPECT_EQ(f.situacoes(2), QStringList()) << "the other branch untouched";
}

TEST(LiberacaoPrecosPdvTest, AFailedInsertKeepsThePendingReleasePending)
{
    LiberacaoDb f;
    // Has to run before the failure is set up, since it inserts an 'I' row itself.
    GravaLiberacaoPrecosPdv(f.db(), f.liberacao(f.amanha()), false);
    // The condition lets the cancellation's 'C' row through and stops just the new release.
    // Finding a lone "I:A" afterwards therefore means the cancellation was undone together with
    // the failed insert.
    tarvo::testing::FalhaAoGravar falha(f.db(), u"PV_PDV_CONTROLE_INTEGRACAO_API"_s,
                                        u"disco cheio"_s, tarvo::testing::FalhaAoGravar::Insere,
                                        u"NEW.ACAO = 'I'"_s);
    EXPECT_ANY_THROW(GravaLiberacaoPrecosPdv(f.db(), f.liberacao(f.amanha().addDays(2)), true));
    EXPECT_EQ(f.situacoes(), QStringList{u"I:A"_s});
}

TEST(LiberacaoPrecosPdvTest, AnInstantReleaseCancelsEveryOlderReleaseInForceAndPastIsRefused)
{
    LiberacaoDb f;
    f.emVigor(1);
    f.emVigor(2);
    // The refusal writes nothing: the five rows expected at the end leave no place for one from
    // this call.
    EXPECT_EQ(GravaLiberacaoPrecosPdv(f.db(), f.liberacao(f.amanha().addDays(-3)), false).recusa,
              u"A data e hora informada não pode ser menor que a data e hora atual"_s);
    EXPECT_FALSE(
        GravaLiberacaoPrecosPdv(f.db(), f.liberacao(QDateTime(), 1, true), false).sucesso.isEmpty());
    // Both older releases are cancelled without a question. Here the new release has code 3 and
    // the two cancellation records follow it, the reverse of the order when a pending release is
    // replaced.
    EXPECT_EQ(f.situacoes(), (QStringList{u"I:C"_s, u"I:C"_s, u"I:A"_s, u"C:C"_s, u"C:C"_s}));
}

TEST(LiberacaoPrecosPdvTest, TheLogCancelsOnlyFutureReleasesOnTheReleasesOwnBranch)
{
    LiberacaoDb f;
    f.emVigor(1, 2);
    GravaLiberacaoPrecosPdv(f.db(), f.liberacao(f.amanha(), 2), false);
    // Release 1 is already in force, so it can't be cancelled; release 2 starts tomorrow and can
    // be, but only once.
    EXPECT_EQ(CancelaLiberacaoPrecosPdv(f.db(), 1, 1, 7).recusa,
              u"Só é permitido o cancelamento de agendamentos futuros"_s);
    EXPECT_EQ(CancelaLiberacaoPrecosPdv(f.db(), 1, 2, 7).sucesso,
              u"Agendamento cancelado com sucesso"_s);
    EXPECT_EQ(CancelaLiberacaoPrecosPdv(f.db(), 1, 2, 7).recusa,
              u"A integração já está cancelada"_s);
    EXPECT_EQ(f.situacoes(2), (QStringList{u"I:A"_s, u"I:C"_s, u"C:C"_s}))
        << "the cancellation logged on branch 2, not on the filter's 0";

    // The period runs from seven days ago to tomorrow's midnight, wide enough for yesterday's
    // release and the rows written today.
    const QDateTime hoje(f.db().serverDateTime().date(), QTime(0, 0));
    const auto logs = [&](const QString &acao) {
        return PRC_INTEGRACAO_PDV_LOGS(f.db(), {.PCOD_EMP = 1,
                                                .PDATADE = hoje.addDays(-7),
                                                .PDATAATE = hoje.addDays(1),
                                                .PACAO = acao});
    };
    const db::RowSet cancelamentos = logs(u"C"_s);
    ASSERT_EQ(cancelamentos.size(), 1);
    EXPECT_EQ(cancelamentos.value(0, u"ACAO"_s).toString(), u"CANCELAMENTO"_s);
    EXPECT_EQ(cancelamentos.value(0, u"APELIDO"_s).toString(), u"ANA"_s);
    EXPECT_EQ(cancelamentos.value(0, u"COD_DIV"_s).toInt(), 2);
    // An empty action means no filter, so releases and cancellations come back together.
    const db::RowSet todos = logs(QString());
    ASSERT_EQ(todos.size(), 3);
    EXPECT_EQ(todos.value(0, u"STATUS"_s).toString(), u"ATIVO"_s);
    EXPECT_EQ(todos.value(1, u"STATUS"_s).toString(), u"CANCELADO"_s);
    EXPECT_EQ(todos.value(1, u"ACAO"_s).toString(), u"INCLUSÃO"_s);
}

TEST(LiberacaoPrecosPdvTest, TwoWorkstationsReleasingOneBranchLeaveOnePendingRelease)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    LiberacaoDb f;
    const db::ConnectionSettings settings = f.t.settings();
    db::Transaction tx(f.db());
    // Runs inside the open transaction, so its row locks stay held until the commit. Using ASSERT
    // is fine before the thread exists; leaving the test between its creation and the join would
    // destroy a running std::thread and end the program.
    ASSERT_FALSE(GravaLiberacaoPrecosPdv(f.db(), f.liberacao(f.amanha()), true).sucesso.isEmpty());
    QString segunda;
    std::thread outra([&] {
        // A connection of its own makes this a separate session, which has to wait for the first
        // one's locks.
        auto db = db::Database::open(settings, u"segunda_estacao"_s);
        segunda = GravaLiberacaoPrecosPdv(*db, {1, 1, 7, f.amanha().addDays(1), false}, true)
                      .sucesso;
    });
    // Gives the second save time to reach the lock. If it starts later than this, it simply runs
    // after the commit and the expected result is the same.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Must come before the join: the thread may be waiting for these locks and would never finish.
    // The join in turn must come before segunda is read.
    tx.commit();
    outra.join();
    EXPECT_EQ(segunda, u"Agendamento realizado com sucesso"_s);
    // A null STATUS counts as active. One remaining release means the second save saw the first
    // and replaced it.
    EXPECT_EQ(f.db()
                  .scalar(u"SELECT COUNT(*) FROM PV_PDV_CONTROLE_INTEGRACAO_API WHERE ACAO = 'I' "
                          "AND COALESCE(STATUS, 'A') <> 'C'"_s)
                  .toInt(),
              1);
}

} // namespace
