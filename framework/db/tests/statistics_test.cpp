#include "framework/core/errors.h"
#include "framework/db/schema.h"
#include "framework/db/statistics.h"
#include "framework/testing/test_database.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::db;
using tarvo::testing::TestDatabase;
using namespace Qt::StringLiterals;

namespace {

const QString schema = u"CREATE TABLE ESTAT_TESTE (COD_EMP INTEGER NOT NULL, COD INTEGER NOT NULL,"
                       " NOME VARCHAR(40), PRIMARY KEY (COD_EMP, COD));\n"
                       "CREATE INDEX ESTAT_TESTE_NOME ON ESTAT_TESTE (COD_EMP, NOME);\n"
                       "CREATE TABLE ESTAT_VAZIA (COD_CLI INTEGER NOT NULL, COD_PROD INTEGER NOT NULL,"
                       " VALOR NUMERIC(12,2), PRIMARY KEY (COD_CLI, COD_PROD))"_s;

void preenche(Database &db, int linhas)
{
    db.exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < ?)"
            " INSERT INTO ESTAT_TESTE (COD_EMP, COD, NOME) SELECT 1, I, 'NOME ' || I FROM N"_s,
            {linhas});
}

// Whether the engine holds the planner's statistics of the table (PostgreSQL: it was analysed,
// even when found empty).
bool temEstatisticas(Database &db, const QString &tabela = u"ESTAT_TESTE"_s)
{
    if (db.engine() == Engine::Postgres)
        return db.scalar(u"SELECT COUNT(*) FROM pg_class WHERE relname = ? AND reltuples >= 0"_s,
                         {tabela.toLower()})
                   .toInt() > 0;
    return db.scalar(u"SELECT COUNT(*) FROM sqlite_master WHERE name = 'sqlite_stat1'"_s).toInt() >
               0 &&
           db.scalar(u"SELECT COUNT(*) FROM sqlite_stat1 WHERE tbl = ?"_s, {tabela}).toInt() > 0;
}

const QString leituraPelaChave =
    u"SELECT VALOR FROM ESTAT_VAZIA WHERE COD_CLI = ? AND COD_PROD = ?"_s;

// The plan the connection runs the keyed read of ESTAT_VAZIA by. PostgreSQL: the plan of the
// statement the connection keeps prepared (after five runs the server keeps one plan for it);
// SQLite plans a kept statement again when its statistics change.
QString planoDaLeituraPelaChave(Database &db)
{
    QSqlQuery q;
    if (db.engine() == Engine::Postgres) {
        const QString nome =
            db.scalar(u"SELECT name FROM pg_prepared_statements WHERE statement LIKE ?"_s,
                      {u"%FROM ESTAT_VAZIA WHERE%"_s})
                .toString();
        EXPECT_TRUE(QRegularExpression(u"^[a-z_0-9]+$"_s).match(nome).hasMatch()) << qPrintable(nome);
        q = db.exec(u"EXPLAIN EXECUTE %1 (7, 9)"_s.arg(nome));
    } else {
        q = db.exec(u"EXPLAIN QUERY PLAN "_s + leituraPelaChave, {7, 9});
    }
    QStringList linhas;
    while (q.next())
        linhas << q.value(db.engine() == Engine::Postgres ? 0 : 3).toString();
    return linhas.join(u" | "_s);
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
    updateStatistics(db, {u"ESTAT_TESTE"_s, u"ESTAT_VAZIA"_s});
    EXPECT_TRUE(temEstatisticas(db));
    EXPECT_FALSE(temEstatisticas(db, u"ESTAT_VAZIA"_s));
}

// A table of a few rows (the demo company's one title) analysed on PostgreSQL has every column
// looking like a key: its company as selective as its number, so any index led by the company
// ties with the key. It is left to its keys until ten rows are there; SQLite gathers any.
TEST(Statistics, AFewRowsAreLeftWithoutThemOnPostgres)
{
    const bool postgres = TestDatabase::onPostgres();
    const struct {
        int linhas;
        bool estatisticas;
    } casos[] = {{1, !postgres}, {9, !postgres}, {10, true}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.linhas);
        TestDatabase t(schema);
        Database &db = t.db();
        preenche(db, c.linhas);
        updateStatistics(db, {u"ESTAT_TESTE"_s});
        EXPECT_EQ(temEstatisticas(db), c.estatisticas);
    }
}

// A table still empty when the statistics are gathered (a new company's last prices) is left
// without them: analysed empty, PostgreSQL would plan it as empty, and a statement prepared then
// would go on reading it whole as it fills. Its first gathering with rows takes them.
TEST(Statistics, ATableEmptyWhenTheyAreGatheredIsLeftToItsKeys)
{
    TestDatabase t(schema);
    Database &db = t.db();
    preenche(db, 200);
    db.exec(u"UPDATE TARVO_ESQUEMA SET VERSAO = 'anterior'"_s);
    ASSERT_TRUE(bringSchemaUpToDate(db));
    EXPECT_TRUE(temEstatisticas(db));
    EXPECT_FALSE(temEstatisticas(db, u"ESTAT_VAZIA"_s));

    for (int vez = 0; vez < 8; ++vez) // past the runs after which PostgreSQL keeps one plan
        db.scalar(leituraPelaChave, {7, vez});
    db.exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 3000)"
            " INSERT INTO ESTAT_VAZIA (COD_CLI, COD_PROD, VALOR) SELECT I % 30, I, 1 FROM N"_s);
    const QString plano = planoDaLeituraPelaChave(db);
    EXPECT_FALSE(plano.contains(u"Seq Scan"_s) || plano.contains(u"SCAN ESTAT_VAZIA"_s))
        << plano.toStdString();

    updateStatistics(db);
    EXPECT_TRUE(temEstatisticas(db, u"ESTAT_VAZIA"_s));
}

// A table typed into by hand, never loaded, is never analysed: PostgreSQL would plan it as a
// few rows, through any index led by the company. Asked for, such a table gets its statistics;
// an empty one still goes without. SQLite plans by the key without them: nothing is done.
TEST(Statistics, TablesNeverAnalysedThatHoldRowsAreGatheredWhenAskedFor)
{
    TestDatabase t(schema);
    Database &db = t.db();
    preenche(db, 200);
    gatherMissingStatistics(db, {u"ESTAT_TESTE"_s, u"ESTAT_VAZIA"_s});
    EXPECT_EQ(temEstatisticas(db), db.engine() == Engine::Postgres);
    EXPECT_FALSE(temEstatisticas(db, u"ESTAT_VAZIA"_s));
    EXPECT_THROW(gatherMissingStatistics(db, {u"ESTAT_TESTE; DROP TABLE ESTAT_TESTE"_s}), Error);
}

// A table analysed over its first rows (a catalogue of three products, a company's first order)
// keeps them as its statistics: its company as selective as its key while it grows. Asked for
// again once it has grown past the pages it had, it is analysed again; not before.
TEST(Statistics, ATableAnalysedOverAFewRowsIsAnalysedAgainOnceItHasGrown)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite plans by the key without statistics";
    TestDatabase t(schema);
    Database &db = t.db();
    const auto analisadas = [&] {
        return db.scalar(u"SELECT reltuples FROM pg_class WHERE relname = 'estat_teste'"_s)
            .toDouble();
    };
    preenche(db, 3);
    gatherMissingStatistics(db, {u"ESTAT_TESTE"_s});
    ASSERT_EQ(analisadas(), 3);
    db.exec(u"INSERT INTO ESTAT_TESTE (COD_EMP, COD, NOME) VALUES (1, 4, 'NOME 4')"_s);
    gatherMissingStatistics(db, {u"ESTAT_TESTE"_s});
    EXPECT_EQ(analisadas(), 3); // still within its page
    db.exec(u"WITH RECURSIVE N(I) AS (SELECT 5 UNION ALL SELECT I + 1 FROM N WHERE I < 2000)"
            " INSERT INTO ESTAT_TESTE (COD_EMP, COD, NOME) SELECT 1, I, 'NOME ' || I FROM N"_s);
    gatherMissingStatistics(db, {u"ESTAT_TESTE"_s});
    EXPECT_EQ(analisadas(), 2000);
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
