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
