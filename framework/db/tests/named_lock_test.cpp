#include "framework/db/named_lock.h"

#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"

#include <QSysInfo>

#include <stdexcept>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::db;
using tarvo::testing::TestDatabase;

namespace {
QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}
} // namespace

TEST(DbNamedLock, ASecondWorkstationIsRefusedUntilTheFirstReleases)
{
    TestDatabase t;
    auto other = t.openAnother(s("estacao2"));
    {
        auto first = NamedLock::tryAcquire(t.db(), s("NFE_ETAPA:1:1"));
        ASSERT_TRUE(first);
        EXPECT_FALSE(NamedLock::tryAcquire(*other, s("NFE_ETAPA:1:1")));
        // Another branch is free, and the holder may take its own lock again.
        EXPECT_TRUE(NamedLock::tryAcquire(*other, s("NFE_ETAPA:1:2")));
        auto again = NamedLock::tryAcquire(t.db(), s("NFE_ETAPA:1:1"));
        ASSERT_TRUE(again);
        again.reset();
        EXPECT_FALSE(NamedLock::tryAcquire(*other, s("NFE_ETAPA:1:1")))
            << "released only when the outer holder lets go";
    }
    EXPECT_TRUE(NamedLock::tryAcquire(*other, s("NFE_ETAPA:1:1")));
}

TEST(DbNamedLock, ALockLeftByAProcessThatEndedIsTakenOver)
{
    TestDatabase t;
    if (TestDatabase::onPostgres())
        GTEST_SKIP() << "PostgreSQL drops a session's advisory locks with the session";
    const QString host = QSysInfo::machineHostName().left(60);
    t.db().exec(
        s("INSERT INTO TARVO_TRAVAS (NOME, DONO) VALUES (?, ?), (?, ?)"),
        {s("GONE"), host + s(":999999999:conexao"), s("ELSEWHERE"), s("outra-maquina:1:conexao")});
    EXPECT_TRUE(NamedLock::tryAcquire(t.db(), s("GONE")));
    EXPECT_FALSE(NamedLock::tryAcquire(t.db(), s("ELSEWHERE")))
        << "another machine's lock is never guessed stale";
}

// Workstations on threads of one process take and let go of their locks at the same time: what
// the process keeps of the locks it holds is shared by all its connections, and must neither be
// corrupted nor mix one connection's holds with another's.
TEST(DbNamedLock, WorkstationsOnThreadsTakeAndReleaseTheirLocksAtOnce)
{
    TestDatabase t;
    constexpr int kWorkstations = 6;
    constexpr int kRounds = 40;
    tarvo::testing::onWorkstations(t, s("trava"), kWorkstations, [&](int w, Database &db) {
        for (int round = 0; round < kRounds; ++round) {
            // a name of its own per round, held twice over, and one that every station wants
            const QString own = s("PROPRIA:%1:%2").arg(w).arg(round);
            auto first = NamedLock::tryAcquire(db, own);
            auto again = NamedLock::tryAcquire(db, own);
            if (!first || !again)
                throw std::runtime_error("a free lock was refused");
            auto shared = NamedLock::tryAcquire(db, s("COMUM"));
            again.reset();
            if (!NamedLock::tryAcquire(db, own))
                throw std::runtime_error("the outer holder lost its lock");
        }
    });
    // Every lock went with its holder: another connection takes each of them.
    auto other = t.openAnother(s("depois"));
    EXPECT_TRUE(NamedLock::tryAcquire(*other, s("COMUM")));
    for (int w = 0; w < kWorkstations; ++w)
        for (int round = 0; round < kRounds; round += 13)
            EXPECT_TRUE(NamedLock::tryAcquire(*other, s("PROPRIA:%1:%2").arg(w).arg(round)))
                << w << "/" << round;
}
