#include "framework/app/app_schema.h"
#include "framework/app/release_password_check.h"
#include "framework/app/usage_log.h"
#include "framework/core/errors.h"
#include "framework/core/password_hash.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/test_database.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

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
        EXPECT_EQ(check.refusals(u"A"_s), refusal);
        now += wait - 1;
        EXPECT_TRUE(check.waiting(u"A"_s));
        // While held, even the right password is neither read nor checked nor logged.
        const int readsBefore = reads;
        const qsizetype rowsBefore = logged().size();
        EXPECT_EQ(tryKey("A", "Certa A"), R::Aguardando);
        EXPECT_EQ(reads, readsBefore);
        EXPECT_EQ(logged().size(), rowsBefore);
        now += 1;
        EXPECT_FALSE(check.waiting(u"A"_s));
    }
    EXPECT_EQ(check.refusals(u"B"_s), 0);
    EXPECT_FALSE(check.waiting(u"B"_s));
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
    EXPECT_EQ(check.refusals(u"A"_s), 0);
    EXPECT_FALSE(check.waiting(u"A"_s));
    EXPECT_EQ(check.refusals(u"B"_s), 1);

    EXPECT_EQ(tryKey("A", "errada"), R::Recusada);
    EXPECT_EQ(check.refusals(u"A"_s), 1);
    now += 999;
    EXPECT_TRUE(check.waiting(u"A"_s));
    now += 1;
    EXPECT_FALSE(check.waiting(u"A"_s));

    check.forgetRefusals();
    EXPECT_EQ(check.refusals(u"B"_s), 0);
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

TEST_F(ReleasePasswordCheckTest, AFailureToLogReachesTheCaller)
{
    db.exec(u"DROP TABLE TAUDITORIA_USUARIOS"_s);
    EXPECT_THROW(tryKey("A", "Certa A"), Error);
}

} // namespace tarvo::app
