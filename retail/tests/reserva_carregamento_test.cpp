/*
 * Checks how ReservaCarregamento claims a van load for an operation: it takes the company, the
 * load number and the statuses the operation accepts, and returns the status read, the branch and
 * a refusal text that is empty when the claim holds. The cases run on load 50 of company 1, first
 * alone, then without a transaction, where the call throws, and last with two workstations
 * competing for the same row. That last test orders its threads with two atomic flags and runs on
 * PostgreSQL alone.
 */
#include "retail/reserva_carregamento.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "retail/tests/van_fixture.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

using namespace tarvo;
using namespace tarvo::retail;
using namespace Qt::StringLiterals;
using tarvo::retail::testing::VanFixture;
using tarvo::testing::TestDatabase;

// Each operation names the statuses it goes on from; the claim says why another is refused.
TEST(ReservaCarregamento, AcceptsTheOperationsStatusesAndNamesAnyOther)
{
    struct Caso {
        const char *status;
        QStringList aceitos;
        const char *recusa; // null: claimed
    };
    const Caso casos[] = {
        {"A", {u"A"_s, u"E"_s, u"N"_s}, nullptr},
        {"T", {u"T"_s}, nullptr},
        {"T",
         {u"A"_s, u"E"_s, u"N"_s},
         "Carregamento nº 50 está na situação \"Em trânsito\" e não pode seguir nesta operação. "
         "Outro usuário pode tê-lo alterado: consulte-o novamente."},
        {"X",
         {u"A"_s},
         "Carregamento nº 50 está na situação \"X\" e não pode seguir nesta operação. Outro "
         "usuário pode tê-lo alterado: consulte-o novamente."},
    };
    VanFixture v;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.status);
        v.db().exec(u"UPDATE PE_CARREGAMENTO SET STATUS = ?"_s, {QString::fromLatin1(c.status)});
        db::Transaction tx(v.db());
        const CarregamentoReservado r = ReservaCarregamento(v.db(), 1, 50, c.aceitos);
        // A refused claim still reports what it read: status "T" against A, E and N gives a
        // refusal, yet status "T" and branch 5 are filled in.
        EXPECT_EQ(r.status, QString::fromLatin1(c.status));
        EXPECT_EQ(r.filial, 5);
        EXPECT_EQ(bool(r), c.recusa == nullptr);
        EXPECT_EQ(r.recusa, c.recusa ? QString::fromUtf8(c.recusa) : QString());
    }
    // Another company's load is none of this one's.
    db::Transaction tx(v.db());
    EXPECT_EQ(ReservaCarregamento(v.db(), 2, 50, {u"A"_s}).recusa,
              u"Carregamento nº 50 não encontrado!"_s);
}

TEST(ReservaCarregamento, IsTakenOnlyInsideATransaction)
{
    VanFixture v;
    EXPECT_THROW(ReservaCarregamento(v.db(), 1, 50, {u"A"_s}), Error);
}

// The second workstation's claim waits for the first's transaction and then reads the status it
// committed, not the one it saw before.
TEST(ReservaCarregamento, ASecondClaimWaitsAndReadsTheStatusAgain)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    VanFixture v;
    std::atomic<bool> reservado{false};
    std::atomic<bool> gravou{false};
    bool esperou = false;
    CarregamentoReservado segunda;
    tarvo::testing::onTwoWorkstations(v.t, u"reserva"_s, [&](int mesa, db::Database &db) {
        if (mesa == 0) {
            db::Transaction tx(db);
            ASSERT_TRUE(ReservaCarregamento(db, 1, 50, {u"A"_s}));
            reservado = true;
            // Gives the other workstation time to reach its own claim while this transaction still
            // holds the row.
            QThread::msleep(300);
            db.exec(u"UPDATE PE_CARREGAMENTO SET STATUS = 'N' WHERE ID_CARREGTO = 50"_s);
            // Raised before the commit: a claim that waited for the commit must find it true,
            // while one that went straight through would normally still find it false.
            gravou = true;
            tx.commit();
            return;
        }
        while (!reservado)
            QThread::msleep(5);
        db::Transaction tx(db);
        segunda = ReservaCarregamento(db, 1, 50, {u"A"_s});
        // Sampled right after the claim returns, before anything else can delay this thread.
        esperou = gravou.load();
        tx.commit();
    });
    EXPECT_TRUE(esperou);
    EXPECT_EQ(segunda.status, u"N"_s);
    EXPECT_FALSE(segunda);
}
