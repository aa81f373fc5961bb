/*
 * Builds tables whose text columns declare a collation, runs applySchema over them and checks that
 * the declarations go while the data, the primary key, the index and the view stay. Alphabetical
 * order then has to come from the query, which names the collation in its ORDER BY.
 * tablesWithCollation reads the engine's own catalogue before and after, so the result does not
 * rest on what applySchema reports.
 */
#include "framework/db/schema.h"
#include "framework/db/text_collation.h"
#include "framework/testing/plain_sqlite.h"
#include "framework/testing/test_database.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::db;
using tarvo::testing::TestDatabase;
using namespace Qt::StringLiterals;

namespace {

const QString clientesSchema =
    u"CREATE TABLE COL_CLIENTE (COD INTEGER NOT NULL, NOME VARCHAR(40), UF CHAR(2), "
    "PRIMARY KEY (COD));\n"
    "CREATE INDEX IX_COL_CLIENTE_NOME ON COL_CLIENTE (NOME);\n"
    "CREATE TABLE COL_CODIGO (CODIGO VARCHAR(10) NOT NULL, PRIMARY KEY (CODIGO));\n"
    "CREATE VIEW VW_COL_CLIENTE AS SELECT COD, NOME FROM COL_CLIENTE"_s;

// The tables as an earlier version declared them: every text column with the collation.
void declareAsBefore(Database &db)
{
    const QString collate = textCollationClause(db.engine());
    // The view goes first because PostgreSQL will not drop a table that a view still reads.
    db.exec(u"DROP VIEW VW_COL_CLIENTE"_s);
    db.exec(u"DROP TABLE COL_CLIENTE"_s);
    db.exec(u"DROP TABLE COL_CODIGO"_s);
    db.exec(u"CREATE TABLE COL_CLIENTE (COD INTEGER NOT NULL, NOME VARCHAR(40)"_s + collate +
            u", UF CHAR(2)"_s + collate + u", PRIMARY KEY (COD))"_s);
    db.exec(u"CREATE INDEX IX_COL_CLIENTE_NOME ON COL_CLIENTE (NOME)"_s);
    db.exec(u"CREATE TABLE COL_CODIGO (CODIGO VARCHAR(10)"_s + collate +
            u" NOT NULL, PRIMARY KEY (CODIGO))"_s);
    db.exec(u"CREATE VIEW VW_COL_CLIENTE AS SELECT COD, NOME FROM COL_CLIENTE"_s);
    // Codes follow this order, which is not alphabetical: Amanda 1, Álvaro 2, Alberto 3. A list
    // that came back in the order of insertion would be noticed.
    int cod = 0;
    for (const QString &nome : {u"Amanda"_s, u"Álvaro"_s, u"Alberto"_s})
        db.exec(u"INSERT INTO COL_CLIENTE (COD, NOME, UF) VALUES (?, ?, 'SP')"_s, {++cod, nome});
    db.exec(u"INSERT INTO COL_CODIGO (CODIGO) VALUES ('A1')"_s);
}

// The test's tables with a text column that still declares a collation of its own.
int tablesWithCollation(Database &db)
{
    // PostgreSQL stores unquoted names in lower case, hence upper(), and leaves collation_name
    // null for a column with the default collation. DISTINCT counts COL_CLIENTE once although two
    // of its columns declare one. The escaped underscore stands for itself; in LIKE it would
    // otherwise match any character.
    if (db.engine() == Engine::Postgres)
        return db
            .scalar(u"SELECT COUNT(DISTINCT table_name) FROM information_schema.columns "
                    "WHERE table_schema = "
                    "current_schema() AND upper(table_name) LIKE 'COL\\_%' AND "
                    "collation_name IS NOT NULL"_s)
            .toInt();
    // SQLite keeps the text of each CREATE statement, so the clause is looked for there. The index
    // and the view do not begin with COL_ and are not counted.
    return db
        .scalar(u"SELECT COUNT(*) FROM sqlite_master WHERE name LIKE 'COL\\_%' ESCAPE '\\' "
                "AND sql LIKE '%COLLATE%'"_s)
        .toInt();
}

// The collation is given in the query because the column may no longer have one. By plain byte
// order Álvaro would come after Amanda, since its first letter is stored as bytes above the ASCII
// letters.
QStringList names(Database &db)
{
    QSqlQuery q = db.exec(u"SELECT NOME FROM VW_COL_CLIENTE ORDER BY NOME"_s +
                          textCollationClause(db.engine()));
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

} // namespace

TEST(LegacyColumnCollation, AFreshDatabaseDeclaresNoColumnCollation)
{
    TestDatabase t(clientesSchema);
    EXPECT_EQ(tablesWithCollation(t.db()), 0);
}

// A database of an earlier version, brought up to date: the collations are gone, the rows, keys,
// indexes and views are kept, and the list still reads in alphabetical order.
TEST(LegacyColumnCollation, BringingADatabaseUpToDateDropsTheColumnCollations)
{
    TestDatabase t(clientesSchema);
    Database &db = t.db();
    declareAsBefore(db);
    // Makes sure the old form is really in place; without it the zero expected later would prove
    // nothing.
    ASSERT_EQ(tablesWithCollation(db), 2);

    applySchema(db);

    EXPECT_EQ(tablesWithCollation(db), 0);
    EXPECT_EQ(names(db), (QStringList{u"Alberto"_s, u"Álvaro"_s, u"Amanda"_s}));
    EXPECT_EQ(db.scalar(u"SELECT COD FROM COL_CLIENTE WHERE NOME = ?"_s, {u"Álvaro"_s}).toInt(), 2);
    EXPECT_EQ(db.scalar(u"SELECT UF FROM COL_CLIENTE WHERE COD = 3"_s).toString(), u"SP"_s);
    // The same code a second time must still be refused, which shows that the primary key was
    // carried over with the table.
    EXPECT_ANY_THROW(db.exec(u"INSERT INTO COL_CODIGO (CODIGO) VALUES ('A1')"_s));
    const QString indexes =
        db.engine() == Engine::Postgres
            ? u"SELECT COUNT(*) FROM pg_indexes WHERE schemaname = current_schema() AND "
              "upper(indexname) = 'IX_COL_CLIENTE_NOME'"_s
            : u"SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND "
              "name = 'IX_COL_CLIENTE_NOME'"_s;
    EXPECT_EQ(db.scalar(indexes).toInt(), 1);

    applySchema(db); // and again, with nothing left to change
    EXPECT_EQ(names(db).size(), 3);

    // A comparison of text in SQLite uses the collation its column declares, and fails on a
    // connection where that collation is not registered. With the declaration gone, the file can
    // be queried without it.
    if (db.engine() == Engine::Sqlite) {
        EXPECT_EQ(tarvo::testing::plainSqliteScalar(
                      t.settings().sqliteFile,
                      u"SELECT COUNT(*) FROM COL_CLIENTE WHERE NOME = 'Amanda'"_s),
                  u"1"_s);
    }
}
