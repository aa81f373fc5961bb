#include "framework/app/app_schema.h"
#include "framework/app/release_password_check.h"
#include "framework/app/usage_log.h"
#include "framework/core/errors.h"
#include "framework/core/password_hash.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>

using namespace Qt::StringLiterals;

namespace tarvo::app {
namespace {

using R = ResultadoLiberacao;
using tarvo::testing::TestDatabase;

// Two keys with their own hashes, a clock the test moves, and a count of the hash reads.
class ReleasePasswordCheckTest : public ::testing::Test {
protected:
    PasswordHashLimits limits = passwordHashLimits();
    TestDatabase t{registerAppSchema};
    db::Database &db = t.db();
    qint64 now = 5'000'000;
    ReleasePasswordCheck check{[this] { return now; }};
    QString hashA;
    QString hashB;
    int reads = 0;

    ReleasePasswordCheckTest()
    {
        setPasswordHashLimits(minimumPasswordHashLimits());
        registerUsageLogRoutines();
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextUserData user;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        hashA = hashPassword(u"Certa A"_s);
        hashB = hashPassword(u"Certa B"_s);
    }
    ~ReleasePasswordCheckTest() override
    {
        db::TRyApplicationContext::ResetForTesting();
        setPasswordHashLimits(limits);
    }

    R tryKey(const char *key, const char *typed)
    {
        const QString stored = QLatin1String(key) == QLatin1String("A") ? hashA : hashB;
        return check.check(
            db, QLatin1String(key),
            [&] {
                ++reads;
                return stored;
            },
            QString::fromUtf8(typed), u"(COLUNA_"_s + QLatin1String(key) + u"): motivo"_s);
    }

    QStringList logged()
    {
        QStringList rows;
        QSqlQuery q = db.exec(u"SELECT USUARIO, ROTINA FROM TAUDITORIA_USUARIOS"_s);
        while (q.next())
            rows << q.value(0).toString() + u" | "_s + q.value(1).toString();
        rows.sort();
        return rows;
    }
};

} // namespace

TEST_F(ReleasePasswordCheckTest, EachRefusalOfAKeyWaitsLongerAndOtherKeysAreNotHeld)
{
    // Refusal number n holds the key for passwordFailureDelayMs(n), read on the test's clock.
    const QList<QPair<int, qint64>> waits{{1, 1000},  {2, 2000},  {3, 4000}, {4, 8000},
                                          {5, 16000}, {6, 30000}, {7, 30000}};
    for (const auto &[refusal, wait] : waits) {
        SCOPED_TRACE(refusal);
        EXPECT_EQ(tryKey("A", "errada"), R::Recusada);
        EXPECT_EQ(check.refusals(db, u"A"_s), refusal);
        now += wait - 1;
        EXPECT_TRUE(check.waiting(db, u"A"_s));
        // While held, even the right password is neither read nor checked nor logged.
        const int readsBefore = reads;
        const qsizetype rowsBefore = logged().size();
        EXPECT_EQ(tryKey("A", "Certa A"), R::Aguardando);
        EXPECT_EQ(reads, readsBefore);
        EXPECT_EQ(logged().size(), rowsBefore);
        now += 1;
        EXPECT_FALSE(check.waiting(db, u"A"_s));
    }
    EXPECT_EQ(check.refusals(db, u"B"_s), 0);
    EXPECT_FALSE(check.waiting(db, u"B"_s));
    EXPECT_EQ(tryKey("B", "Certa B"), R::Concedida);
    // The other key's password does not release this one.
    EXPECT_EQ(tryKey("B", "Certa A"), R::Recusada);
}

TEST_F(ReleasePasswordCheckTest, AGrantClearsTheCountSoTheNextRefusalWaitsTheFirstWait)
{
    EXPECT_EQ(tryKey("A", "errada"), R::Recusada);
    now += 1000;
    EXPECT_EQ(tryKey("A", "errada"), R::Recusada);
    EXPECT_EQ(tryKey("B", "errada"), R::Recusada);
    now += 2000;
    EXPECT_EQ(tryKey("A", "Certa A"), R::Concedida);
    EXPECT_EQ(check.refusals(db, u"A"_s), 0);
    EXPECT_FALSE(check.waiting(db, u"A"_s));
    EXPECT_EQ(check.refusals(db, u"B"_s), 1);

    EXPECT_EQ(tryKey("A", "errada"), R::Recusada);
    EXPECT_EQ(check.refusals(db, u"A"_s), 1);
    now += 999;
    EXPECT_TRUE(check.waiting(db, u"A"_s));
    now += 1;
    EXPECT_FALSE(check.waiting(db, u"A"_s));

    check.forgetRefusals();
    EXPECT_EQ(check.refusals(db, u"B"_s), 0);
}

TEST_F(ReleasePasswordCheckTest, GrantsAndRefusalsAreLoggedUnderTheUserNeverThePassword)
{
    tryKey("A", "Palpite1");
    now += 1000;
    tryKey("A", "Certa A");
    db::TRyApplicationContextUserData user;
    user.name = u"ANA SOUZA"_s;
    user.nickname = u"ANA"_s;
    db::TRyApplicationContext::SetUserData(user);
    tryKey("B", "Palpite2");
    EXPECT_EQ(logged(), (QStringList{u"ANA SOUZA | Liberação por senha recusada (COLUNA_B): "
                                     "motivo"_s,
                                     u"ANA | Liberação por senha concedida (COLUNA_A): motivo"_s,
                                     u"ANA | Liberação por senha recusada (COLUNA_A): motivo"_s}));
    for (const QString &row : logged()) {
        EXPECT_FALSE(row.contains(u"Palpite"_s));
        EXPECT_FALSE(row.contains(u"Certa"_s));
    }
}

TEST_F(ReleasePasswordCheckTest, ARestartOrAnotherWorkstationStillWaits)
{
    const auto wrong = [&](ReleasePasswordCheck &c, db::Database &on, const char *typed) {
        return c.check(
            on, u"A"_s,
            [&] {
                ++reads;
                return hashA;
            },
            QString::fromUtf8(typed), u"(A)"_s);
    };
    EXPECT_EQ(tryKey("A", "errada"), R::Recusada);
    now += 500;
    // The program started again: a new check over the same database.
    ReleasePasswordCheck restarted{[this] { return now; }};
    EXPECT_EQ(restarted.refusals(db, u"A"_s), 1);
    EXPECT_TRUE(restarted.waiting(db, u"A"_s));
    const int readsBefore = reads;
    EXPECT_EQ(wrong(restarted, db, "Certa A"), R::Aguardando);
    EXPECT_EQ(reads, readsBefore);

    // Another workstation, on a connection of its own.
    const std::unique_ptr<db::Database> other = t.openAnother(u"outra estação"_s);
    ReleasePasswordCheck elsewhere{[this] { return now; }};
    EXPECT_TRUE(elsewhere.waiting(*other, u"A"_s));
    EXPECT_EQ(wrong(elsewhere, *other, "errada"), R::Aguardando);
    now += 500;
    EXPECT_EQ(wrong(elsewhere, *other, "errada"), R::Recusada);
    // The second refusal's longer wait holds here too.
    EXPECT_EQ(check.refusals(db, u"A"_s), 2);
    now += 1999;
    EXPECT_TRUE(check.waiting(db, u"A"_s));
    now += 1;
    EXPECT_EQ(tryKey("A", "Certa A"), R::Concedida);
    EXPECT_EQ(elsewhere.refusals(*other, u"A"_s), 0);
}

TEST_F(ReleasePasswordCheckTest, RefusalsOnTwoWorkstationsAtOnceAllCount)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "two connections race only on PostgreSQL";
    // A shared clock that moves past any wait at every reading, so that no try is held.
    std::atomic<qint64> clock{now};
    constexpr int tries = 8;
    tarvo::testing::onTwoWorkstations(t, u"recusas"_s, [&](int, db::Database &on) {
        ReleasePasswordCheck station{[&clock] { return clock.fetch_add(60'000); }};
        for (int i = 0; i < tries; ++i)
            if (station.check(
                    on, u"A"_s, [&] { return hashA; }, u"errada"_s, u"(A)"_s) != R::Recusada)
                throw Error(u"uma tentativa foi retida"_s);
    });
    EXPECT_EQ(check.refusals(db, u"A"_s), 2 * tries);
}

TEST_F(ReleasePasswordCheckTest, TwoWorkstationsTryingOneKeyAtOnceGetOneTry)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "two connections race only on PostgreSQL";
    std::array<R, 2> results{};
    tarvo::testing::onTwoWorkstations(t, u"mesma chave"_s, [&](int w, db::Database &on) {
        ReleasePasswordCheck station{[this] { return now; }};
        results[size_t(w)] = station.check(
            on, u"A"_s, [&] { return hashA; }, u"errada"_s, u"(A)"_s);
    });
    std::sort(results.begin(), results.end());
    EXPECT_EQ(results, (std::array<R, 2>{R::Recusada, R::Aguardando}));
    EXPECT_EQ(check.refusals(db, u"A"_s), 1);
}

TEST_F(ReleasePasswordCheckTest, AFailureToLogReachesTheCaller)
{
    db.exec(u"DROP TABLE TAUDITORIA_USUARIOS"_s);
    EXPECT_THROW(tryKey("A", "Certa A"), Error);
}

} // namespace tarvo::app
