#include "framework/db/like_pattern.h"
#include "framework/testing/test_database.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::db;
using tarvo::testing::TestDatabase;
using namespace Qt::StringLiterals;

namespace {

QStringList matching(Database &db, const QString &pattern)
{
    QSqlQuery q =
        db.exec(u"SELECT NOME FROM NOME_TESTE WHERE NOME"_s + likeOperator() + u" ORDER BY COD"_s,
                {pattern});
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

} // namespace

TEST(LikePattern, TypedTextIsMatchedLiterallyOnBothEngines)
{
    TestDatabase t(u"CREATE TABLE NOME_TESTE (COD INTEGER NOT NULL, NOME VARCHAR(40), "
                   "PRIMARY KEY (COD))"_s);
    Database &db = t.db();
    const QStringList names = {u"DESCONTO 10%"_s, u"DESCONTO 100"_s, u"COD_A"_s,     u"CODXA"_s,
                               u"C:\\TEMP"_s,     u"C:TEMP"_s,       u"C:\\\\TEMP"_s};
    for (int i = 0; i < names.size(); ++i)
        db.exec(u"INSERT INTO NOME_TESTE (COD, NOME) VALUES (?, ?)"_s, {i, names.at(i)});

    struct Case {
        QString pattern;
        QStringList expected;
    };
    const Case cases[] = {
        {likeContains(u"10%"_s), {u"DESCONTO 10%"_s}},
        {likeContains(u"D_A"_s), {u"COD_A"_s}},
        {likeContains(u"\\T"_s), {u"C:\\TEMP"_s, u"C:\\\\TEMP"_s}},
        {likeContains(u"\\\\"_s), {u"C:\\\\TEMP"_s}},
        {likeStartsWith(u"C:\\"_s), {u"C:\\TEMP"_s, u"C:\\\\TEMP"_s}},
        {likeStartsWith(u"DESCONTO"_s), {u"DESCONTO 10%"_s, u"DESCONTO 100"_s}},
        {likeLiteral(u"COD_A"_s), {u"COD_A"_s}},
        {likeContains(QString()), names},
    };
    for (const Case &c : cases)
        EXPECT_EQ(matching(db, c.pattern), c.expected) << c.pattern.toStdString();

    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM NOME_TESTE WHERE NOME"_s + notLikeOperator(),
                        {likeContains(u"%"_s)})
                  .toInt(),
              names.size() - 1);
}

TEST(LikePattern, EscapesOnlyLikesOwnCharacters)
{
    EXPECT_EQ(likeLiteral(u"50% a_b c\\d"_s), u"50\\% a\\_b c\\\\d"_s);
    EXPECT_EQ(likeContains(u"ação"_s), u"%ação%"_s);
    EXPECT_EQ(likeOperator(), u" LIKE ? ESCAPE '\\'"_s);
    EXPECT_EQ(likeOperator(u":TEXTO"_s), u" LIKE :TEXTO ESCAPE '\\'"_s);
}
