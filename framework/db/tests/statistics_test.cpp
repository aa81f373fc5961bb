#include "framework/db/schema.h"
#include "framework/db/statistics.h"
#include "framework/testing/test_database.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::db;
using tarvo::testing::TestDatabase;
using namespace Qt::StringLiterals;

namespace {

const QString schema = u"CREATE TABLE ESTAT_TESTE (COD_EMP INTEGER NOT NULL, COD INTEGER NOT NULL,"
                       " NOME VARCHAR(40), PRIMARY KEY (COD_EMP, COD));\n"
                       "CREATE INDEX ESTAT_TESTE_NOME ON ESTAT_TESTE (COD_EMP, NOME)"_s;

void preenche(Database &db, int linhas)
{
    db.exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < ?)"
            " INSERT INTO ESTAT_TESTE (COD_EMP, COD, NOME) SELECT 1, I, 'NOME ' || I FROM N"_s,
            {linhas});
}

// Whether the engine holds the planner's statistics of the table.
bool temEstatisticas(Database &db)
{
    if (db.engine() == Engine::Postgres)
        return db.scalar(u"SELECT COUNT(*) FROM pg_class WHERE relname = 'estat_teste'"
                         " AND reltuples > 0"_s)
                   .toInt() > 0;
    return db.scalar(u"SELECT COUNT(*) FROM sqlite_master WHERE name = 'sqlite_stat1'"_s).toInt() >
               0 &&
           db.scalar(u"SELECT COUNT(*) FROM sqlite_stat1 WHERE tbl = 'ESTAT_TESTE'"_s).toInt() > 0;
}

} // namespace

TEST(Statistics, BringingTheSchemaUpToDateGathersThem)
{
    TestDatabase t(schema);
    Database &db = t.db();
    preenche(db, 200);
    ASSERT_FALSE(temEstatisticas(db));
    // A database of another version, as after the program's update.
    db.exec(u"UPDATE TARVO_ESQUEMA SET VERSAO = 'anterior'"_s);
    ASSERT_TRUE(bringSchemaUpToDate(db));
    EXPECT_TRUE(temEstatisticas(db));
}

TEST(Statistics, ALoadGathersThoseOfItsTables)
{
    TestDatabase t(schema);
    Database &db = t.db();
    preenche(db, 200);
    updateStatistics(db, {u"ESTAT_TESTE"_s});
    EXPECT_TRUE(temEstatisticas(db));
}

// SQLite never gathers them by itself: a connection that leaves gathers those its queries
// missed. PostgreSQL's own background analysis keeps a server's.
TEST(Statistics, ASqliteConnectionLeavingGathersThoseItsQueriesMissed)
{
    if (TestDatabase::onPostgres())
        GTEST_SKIP() << "PRAGMA optimize is SQLite's";
    TestDatabase t(schema);
    preenche(t.db(), 200);
    {
        std::unique_ptr<Database> estacao = t.openAnother(u"estacao"_s);
        estacao->scalar(u"SELECT NOME FROM ESTAT_TESTE WHERE COD_EMP = ? AND NOME = ?"_s,
                        {1, u"NOME 7"_s});
        EXPECT_FALSE(temEstatisticas(*estacao));
    }
    EXPECT_TRUE(temEstatisticas(t.db()));
    // A connection closed on purpose gathers them too.
    t.db().exec(u"DELETE FROM sqlite_stat1"_s);
    std::unique_ptr<Database> outra = t.openAnother(u"outra"_s);
    outra->scalar(u"SELECT NOME FROM ESTAT_TESTE WHERE COD_EMP = ? AND NOME = ?"_s,
                  {1, u"NOME 9"_s});
    outra->close();
    EXPECT_TRUE(temEstatisticas(t.db()));
}
