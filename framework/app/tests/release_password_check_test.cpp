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

using namespace tarvo;
using namespace tarvo::app;
using tarvo::testing::TestDatabase;

namespace {

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

using R = ResultadoLiberacao;

// Two keys with their own hashes, a clock the test moves, and a count of the hash reads.
class ReleasePasswordCheckTest : public ::testing::Test {
protected:
    PasswordHashLimits limits = passwordHashLimits();
    TestDatabase t{{registerAppSchema}};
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
        user.nickname = s("ANA");
        db::TRyApplicationContext::SetUserData(user);
        hashA = hashPassword(s("Certa A"));
        hashB = hashPassword(s("Certa B"));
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
            s(typed), s("(COLUNA_") + QLatin1String(key) + s("): motivo"));
    }

    QStringList logged()
    {
        QStringList rows;
        QSqlQuery q = db.exec(s("SELECT USUARIO, ROTINA FROM TAUDITORIA_USUARIOS"));
        while (q.next())
            rows << q.value(0).toString() + s(" | ") + q.value(1).toString();
        rows.sort();
        return rows;
    }
};

} // namespace

TEST_F(ReleasePasswordCheckTest, EachRefusalOfAKeyWaitsLongerAndOtherKeysAreNotHeld)
{
    // Refusal number n holds the key for passwordFailureDelayMs(n), read on the test's clock.
    const QList<QPair<int, qint64>> waits{{1, 1000}, {2, 2000}, {3, 4000},
                                          {4, 8000}, {5, 16000}, {6, 30000}, {7, 30000}};
    for (const auto &[refusal, wait] : waits) {
        SCOPED_TRACE(refusal);
        EXPECT_EQ(tryKey("A", "errada"), R::Recusada);
        EXPECT_EQ(check.refusals(s("A")), refusal);
        now += wait - 1;
        EXPECT_TRUE(check.waiting(s("A")));
        // While held, even the right password is neither read nor checked nor logged.
        const int readsBefore = reads;
        const qsizetype rowsBefore = logged().size();
        EXPECT_EQ(tryKey("A", "Certa A"), R::Aguardando);
        EXPECT_EQ(reads, readsBefore);
        EXPECT_EQ(logged().size(), rowsBefore);
        now += 1;
        EXPECT_FALSE(check.waiting(s("A")));
    }
    EXPECT_EQ(check.refusals(s("B")), 0);
    EXPECT_FALSE(check.waiting(s("B")));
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
    EXPECT_EQ(check.refusals(s("A")), 0);
    EXPECT_FALSE(check.waiting(s("A")));
    EXPECT_EQ(check.refusals(s("B")), 1);

    EXPECT_EQ(tryKey("A", "errada"), R::Recusada);
    EXPECT_EQ(check.refusals(s("A")), 1);
    now += 999;
    EXPECT_TRUE(check.waiting(s("A")));
    now += 1;
    EXPECT_FALSE(check.waiting(s("A")));

    check.forgetRefusals();
    EXPECT_EQ(check.refusals(s("B")), 0);
}

TEST_F(ReleasePasswordCheckTest, GrantsAndRefusalsAreLoggedUnderTheUserNeverThePassword)
{
    tryKey("A", "Palpite1");
    now += 1000;
    tryKey("A", "Certa A");
    db::TRyApplicationContextUserData user;
    user.name = s("ANA SOUZA");
    user.nickname = s("ANA");
    db::TRyApplicationContext::SetUserData(user);
    tryKey("B", "Palpite2");
    EXPECT_EQ(logged(), (QStringList{s("ANA SOUZA | Liberação por senha recusada (COLUNA_B): "
                                       "motivo"),
                                     s("ANA | Liberação por senha concedida (COLUNA_A): motivo"),
                                     s("ANA | Liberação por senha recusada (COLUNA_A): motivo")}));
    for (const QString &row : logged()) {
        EXPECT_FALSE(row.contains(s("Palpite")));
        EXPECT_FALSE(row.contains(s("Certa")));
    }
}

TEST_F(ReleasePasswordCheckTest, AFailureToLogReachesTheCaller)
{
    db.exec(s("DROP TABLE TAUDITORIA_USUARIOS"));
    EXPECT_THROW(tryKey("A", "Certa A"), Error);
}
