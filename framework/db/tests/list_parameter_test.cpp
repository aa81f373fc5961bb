#include "framework/core/errors.h"
#include "framework/db/list_parameter.h"
#include "framework/testing/test_database.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::db;
using namespace Qt::StringLiterals;

TEST(ListParameter, ReadsTheFilterTextsIntoTypedValues)
{
    struct Case {
        QString text;
        ListKind kind;
        QString sql;
        QVariantList values;
    };
    const QList<Case> cases = {
        {u"(1,2,3)"_s, ListKind::Integers, u"(?,?,?)"_s, {1LL, 2LL, 3LL}},
        {u" ( 7 , 12 ) "_s, ListKind::Integers, u"(?,?)"_s, {7LL, 12LL}},
        {u"5"_s, ListKind::Integers, u"(?)"_s, {5LL}},
        {u"1,4,5,7"_s, ListKind::Integers, u"(?,?,?,?)"_s, {1LL, 4LL, 5LL, 7LL}},
        {u"('A','B')"_s, ListKind::Texts, u"(?,?)"_s, {u"A"_s, u"B"_s}},
        {u"'XX'"_s, ListKind::Texts, u"(?)"_s, {u"XX"_s}},
        {u"'F'"_s, ListKind::Texts, u"(?)"_s, {u"F"_s}},
        {u"('D''AVILA')"_s, ListKind::Texts, u"(?)"_s, {u"D'AVILA"_s}},
        {u"()"_s, ListKind::Integers, u"()"_s, {}},
        {u""_s, ListKind::Texts, u"()"_s, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const ListParameter list = parseListParameter(c.text, c.kind);
        EXPECT_EQ(list.sql, c.sql);
        EXPECT_EQ(list.values, c.values);
        for (const QVariant &v : list.values)
            EXPECT_EQ(v.typeId(), c.kind == ListKind::Integers ? QMetaType::LongLong
                                                               : QMetaType::QString);
    }
}

TEST(ListParameter, RefusesAnythingButAPlainList)
{
    const QList<std::pair<QString, ListKind>> cases = {
        {u"(1,2);DROP"_s, ListKind::Integers},
        {u"(1,2);DROP TABLE X)"_s, ListKind::Integers},
        {u"(1,A)"_s, ListKind::Integers},
        {u"(1,,2)"_s, ListKind::Integers},
        {u"(1 2)"_s, ListKind::Integers},
        {u"1) OR (1=1"_s, ListKind::Integers},
        {u"('A') OR ('1'='1')"_s, ListKind::Texts},
        {u"('A'"_s, ListKind::Texts},
        {u"('A,'B')"_s, ListKind::Texts},
        {u"(A)"_s, ListKind::Texts},
        {u"'XX' OR 1=1"_s, ListKind::Texts},
    };
    for (const auto &[text, kind] : cases) {
        SCOPED_TRACE(text.toStdString());
        try {
            parseListParameter(text, kind);
            ADD_FAILURE() << "accepted";
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), u"Parâmetro de lista inválido: "_s + text);
        }
    }
}

TEST(ListParameter, TheAllCodeIsFound)
{
    EXPECT_TRUE(parseListParameter(u"(0,4)"_s, ListKind::Integers).holdsAll());
    EXPECT_FALSE(parseListParameter(u"(3,4)"_s, ListKind::Integers).holdsAll());
    EXPECT_TRUE(parseListParameter(u"('0')"_s, ListKind::Texts).holdsAll());
    EXPECT_FALSE(parseListParameter(u"()"_s, ListKind::Integers).holdsAll());
}

// The code lists the stock, price-list and customer routines take: "0" or nothing is every code.
TEST(ListParameter, CodesAsTheFiltersUseThem)
{
    const struct {
        QString text;
        QList<int> codes;
    } cases[] = {
        {u"0"_s, {}},        {u""_s, {}},
        {u"  0 "_s, {}},     {u"(0,4)"_s, {}},
        {u"1, 2"_s, {1, 2}}, {u"(1,2)"_s, {1, 2}},
        {u" 7 "_s, {7}},     {u"3, 15, 42"_s, {3, 15, 42}},
        {u"-1"_s, {-1}},     {u"1234567890"_s, {1234567890}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parseListParameter(c.text, ListKind::Integers).codes(), c.codes)
            << c.text.toStdString();
    for (const QString &bad :
         {u"1;2"_s, u"1, x"_s, u"1,,2"_s, u"(1,2"_s, u"1.5"_s, u"2 3"_s, u"99999999999"_s}) {
        SCOPED_TRACE(bad.toStdString());
        try {
            parseListParameter(bad, ListKind::Integers).codes();
            ADD_FAILURE() << "accepted";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().startsWith(u"Parâmetro de lista inválido: "_s));
        }
    }
}

TEST(ListParameter, BindsOnBothEngines)
{
    tarvo::testing::TestDatabase t(
        u"CREATE TABLE LISTA_TESTE (COD INTEGER NOT NULL, UF CHAR(2), PRIMARY KEY (COD))"_s);
    Database &db = t.db();
    for (const auto &[cod, uf] : QList<std::pair<int, QString>>{{1, u"SP"_s}, {2, u"MG"_s},
                                                                {3, u"RJ"_s}})
        db.exec(u"INSERT INTO LISTA_TESTE (COD, UF) VALUES (?, ?)"_s, {cod, uf});
    const ListParameter codes = parseListParameter(u"(1,3)"_s, ListKind::Integers);
    QSqlQuery q = db.exec(u"SELECT COUNT(*) FROM LISTA_TESTE WHERE COD IN "_s + codes.sql,
                          codes.values);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);
    const ListParameter ufs = parseListParameter(u"('MG','RJ')"_s, ListKind::Texts);
    q = db.exec(u"SELECT COUNT(*) FROM LISTA_TESTE WHERE UF IN "_s + ufs.sql, ufs.values);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);
}
