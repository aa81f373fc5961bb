#include "framework/db/named_lock.h"

#include "framework/testing/test_database.h"

#include <QSysInfo>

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
