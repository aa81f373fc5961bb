#include "framework/db/database.h"
#include "framework/db/text_collation.h"
#include "framework/testing/test_database.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::db;
using tarvo::testing::TestDatabase;

namespace {

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

QStringList column(QSqlQuery q)
{
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

} // namespace

// Runs on both engines: the same ORDER BY, with the clause, gives the same order.
TEST(TextCollation, OrdersAccentedAndCasedNamesAsAReaderFilesThem)
{
    struct Case {
        QStringList inserted;
        QStringList ordered;
    };
    const Case cases[] = {
        {{s("ÓLEO"), s("ARROZ"), s("ÁGUA")}, {s("ÁGUA"), s("ARROZ"), s("ÓLEO")}},
        {{s("Zebra"), s("óleo"), s("ARROZ"), s("arroz"), s("ÁGUA"), s("abacaxi"), s("Água"),
          s("agua")},
         {s("abacaxi"), s("agua"), s("Água"), s("ÁGUA"), s("arroz"), s("ARROZ"), s("óleo"),
          s("Zebra")}},
        {{s("Ébano"), s("Eva"), s("eco")}, {s("Ébano"), s("eco"), s("Eva")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ordered.join(u' ').toStdString());
        TestDatabase t(s("CREATE TABLE COL_PRODUTO (ID INTEGER NOT NULL, NOME VARCHAR(40), "
                         "PRIMARY KEY (ID));"));
        Database &db = t.db();
        for (int i = 0; i < c.inserted.size(); ++i)
            db.exec(s("INSERT INTO COL_PRODUTO (ID, NOME) VALUES (?, ?)"), {i, c.inserted[i]});
        EXPECT_EQ(column(db.exec(s("SELECT NOME FROM COL_PRODUTO ORDER BY NOME") +
                                 textCollationClause(db.engine()))),
                  c.ordered);

        QStringList sorted = c.inserted;
        std::sort(sorted.begin(), sorted.end(),
                  [](const QString &a, const QString &b) { return compareTexts(a, b) < 0; });
        EXPECT_EQ(sorted, c.ordered);
    }
}

TEST(TextCollation, KeepsEqualityToTheSameText)
{
    TestDatabase t(
        s("CREATE TABLE COL_CODIGO (CODIGO VARCHAR(10) NOT NULL, PRIMARY KEY (CODIGO));"));
    Database &db = t.db();
    // Codes that differ only in case or accents are different keys.
    for (const char *code : {"agua", "AGUA", "água"})
        db.exec(s("INSERT INTO COL_CODIGO (CODIGO) VALUES (?)"), {s(code)});
    EXPECT_EQ(column(db.exec(s("SELECT CODIGO FROM COL_CODIGO WHERE CODIGO = ?"), {s("AGUA")})),
              QStringList{s("AGUA")});
    EXPECT_EQ(column(db.exec(s("SELECT COUNT(DISTINCT CODIGO) FROM COL_CODIGO"))),
              QStringList{s("3")});
}

// Runs on both engines: UPPER and LOWER map accented letters too, so a search or a check by
// UPPER(column) finds the same rows on each.
TEST(TextCase, UpperAndLowerMapAccentedLettersAsOnBothEngines)
{
    TestDatabase t(s("CREATE TABLE COL_NOME (ID INTEGER NOT NULL, NOME VARCHAR(40), "
                     "PRIMARY KEY (ID));"));
    Database &db = t.db();
    const struct {
        const char *texto, *maiusculas, *minusculas;
    } casos[] = {
        {"ação", "AÇÃO", "ação"},
        {"São Paulo", "SÃO PAULO", "são paulo"},
        {"ÉBANO ÍNDIO ÔNIBUS ÜBER", "ÉBANO ÍNDIO ÔNIBUS ÜBER", "ébano índio ônibus über"},
        {"arroz 5kg", "ARROZ 5KG", "arroz 5kg"},
        {"", "", ""},
        {"straße", "STRAßE", "straße"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        QSqlQuery q = db.exec(s("SELECT UPPER(?), LOWER(?)"), {s(c.texto), s(c.texto)});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), s(c.maiusculas));
        EXPECT_EQ(q.value(1).toString(), s(c.minusculas));
    }
    QSqlQuery nulo = db.exec(s("SELECT UPPER(NOME), LOWER(NOME) FROM COL_NOME"
                               " UNION ALL SELECT UPPER(NULL), LOWER(NULL)"));
    ASSERT_TRUE(nulo.next());
    EXPECT_TRUE(nulo.value(0).isNull());
    EXPECT_TRUE(nulo.value(1).isNull());

    db.exec(s("INSERT INTO COL_NOME (ID, NOME) VALUES (1, ?), (2, ?), (3, ?)"),
            {s("João da Silva"), s("JOANA"), s("Conceição")});
    EXPECT_EQ(column(db.exec(s("SELECT ID FROM COL_NOME WHERE UPPER(NOME) = ?"),
                             {s("JOÃO DA SILVA")})),
              QStringList{s("1")});
    EXPECT_EQ(column(db.exec(s("SELECT ID FROM COL_NOME WHERE UPPER(NOME) LIKE ? ORDER BY ID"),
                             {s("%ÇÃO%")})),
              QStringList{s("3")});
}
