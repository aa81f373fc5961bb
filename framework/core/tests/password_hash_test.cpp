#include "framework/core/password_hash.h"

#include <gtest/gtest.h>

using namespace tarvo;

namespace {

// Hashing at the interactive cost takes a noticeable fraction of a second; these tests use the
// library's minimum and put the previous limits back.
class PasswordHash : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = passwordHashLimits();
        setPasswordHashLimits(minimumPasswordHashLimits());
    }
    void TearDown() override { setPasswordHashLimits(saved_); }

private:
    PasswordHashLimits saved_;
};

} // namespace

TEST_F(PasswordHash, VerifiesTheExactPasswordOnly)
{
    const QString hash = hashPassword(QStringLiteral("Açúcar 2024"));
    EXPECT_TRUE(hash.startsWith(QLatin1String("$argon2id$")));
    EXPECT_FALSE(hash.contains(QLatin1String("Açúcar")));
    EXPECT_TRUE(verifyPassword(hash, QStringLiteral("Açúcar 2024")));
    for (const QString &wrong :
         {QStringLiteral("açúcar 2024"), QStringLiteral("AÇÚCAR 2024"),
          QStringLiteral(" Açúcar 2024"), QStringLiteral("Açúcar 2024 "), QString()})
        EXPECT_FALSE(verifyPassword(hash, wrong)) << wrong.toStdString();
}

TEST_F(PasswordHash, EachHashHasItsOwnSalt)
{
    const QString a = hashPassword(QStringLiteral("segredo"));
    const QString b = hashPassword(QStringLiteral("segredo"));
    EXPECT_NE(a, b);
    EXPECT_TRUE(verifyPassword(a, QStringLiteral("segredo")));
    EXPECT_TRUE(verifyPassword(b, QStringLiteral("segredo")));
}

TEST_F(PasswordHash, RefusesValuesThatAreNotHashes)
{
    // An empty column, a scrambled legacy value and a cut hash never let anyone in.
    const QString hash = hashPassword(QStringLiteral("segredo"));
    for (const QString &stored : {QString(), QStringLiteral("segredo"), QStringLiteral("Kz~kqyk"),
                                  hash.left(hash.size() - 5)})
        EXPECT_FALSE(verifyPassword(stored, QStringLiteral("segredo"))) << stored.toStdString();
}

TEST_F(PasswordHash, AsksForANewHashWhenTheCostChanged)
{
    const QString cheap = hashPassword(QStringLiteral("segredo"));
    EXPECT_FALSE(passwordHashNeedsRehash(cheap));
    EXPECT_TRUE(passwordHashNeedsRehash(QStringLiteral("Kz~kqyk")));
    EXPECT_TRUE(passwordHashNeedsRehash(QString()));
    PasswordHashLimits higher = minimumPasswordHashLimits();
    higher.opsLimit += 1;
    setPasswordHashLimits(higher);
    EXPECT_TRUE(passwordHashNeedsRehash(cheap));
    EXPECT_TRUE(verifyPassword(cheap, QStringLiteral("segredo"))); // an old hash still verifies
}
