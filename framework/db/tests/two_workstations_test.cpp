#include "framework/testing/two_workstations.h"

#include "framework/db/database.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace tarvo;
using tarvo::testing::onTwoWorkstations;
using tarvo::testing::onWorkstations;
using tarvo::testing::TestDatabase;

namespace {
const QString table = QStringLiteral("CREATE TABLE T_ESTACAO (ESTACAO INTEGER NOT NULL, "
                                     "CONEXAO VARCHAR(100) NOT NULL)");
} // namespace

TEST(TwoWorkstations, EachWorksOnAConnectionOfItsOwnToTheTestDatabase)
{
    TestDatabase t(table);
    QStringList names[2];
    onTwoWorkstations(t, QStringLiteral("caixa"), [&](int index, db::Database &db) {
        EXPECT_NE(&db, &t.db());
        names[index] << db.connectionName();
        db.exec(QStringLiteral("INSERT INTO T_ESTACAO (ESTACAO, CONEXAO) VALUES (?, ?)"),
                {index, db.connectionName()});
    });
    ASSERT_EQ(names[0].size(), 1);
    ASSERT_EQ(names[1].size(), 1);
    EXPECT_NE(names[0].first(), names[1].first());
    EXPECT_TRUE(names[0].first().contains(QStringLiteral("caixa 1")));
    EXPECT_TRUE(names[1].first().contains(QStringLiteral("caixa 2")));
    EXPECT_EQ(
        t.db().scalar(QStringLiteral("SELECT COUNT(DISTINCT CONEXAO) FROM T_ESTACAO")).toInt(), 2);
}

TEST(TwoWorkstations, AFailureIsRethrownOnlyOnceTheOtherHasFinished)
{
    TestDatabase t(table);
    EXPECT_THROW(onTwoWorkstations(t, QStringLiteral("caixa"),
                                   [&](int index, db::Database &db) {
                                       if (index == 1)
                                           throw std::runtime_error("caixa 2 caiu");
                                       for (int i = 0; i < 20; ++i)
                                           db.exec(QStringLiteral("INSERT INTO T_ESTACAO "
                                                                  "(ESTACAO, CONEXAO) VALUES "
                                                                  "(0, 'caixa 1')"));
                                   }),
                 std::runtime_error);
    EXPECT_EQ(t.db().scalar(QStringLiteral("SELECT COUNT(*) FROM T_ESTACAO")).toInt(), 20);
}

TEST(TwoWorkstations, TheFirstWorkstationsFailureComesFirst)
{
    TestDatabase t;
    try {
        onTwoWorkstations(t, QStringLiteral("caixa"), [](int index, db::Database &) {
            throw std::runtime_error(index == 0 ? "primeira" : "segunda");
        });
        FAIL() << "nothing was rethrown";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "primeira");
    }
}
