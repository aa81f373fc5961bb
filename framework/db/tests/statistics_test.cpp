#include "framework/core/errors.h"
#include "framework/db/db_error.h"
#include "framework/db/schema.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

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

// What one call asked of the server: the catalogue's runs, the ANALYZEs, and the tables the
// catalogue was asked of.
struct Pedido {
    int catalogo = 0;
    int analises = 0;
    QVariantList tabelas;
};

Pedido reuneFaltantes(Database &db, const QStringList &tabelas)
{
    StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    gatherMissingStatistics(db, tabelas);
    db.setStatementRecorder(nullptr);
    Pedido pedido;
    for (const RecordedStatement &s : gravador.statements()) {
        if (s.sql.startsWith(u"ANALYZE"_s)) {
            pedido.analises += s.runs;
        } else if (s.sql.contains(u"pg_class"_s)) {
            pedido.catalogo += s.runs;
            pedido.tabelas = s.firstValues;
        } else if (!s.sql.startsWith(u"SELECT set_config("_s)) { // a new session's settings
            ADD_FAILURE() << qPrintable(s.sql);
        }
    }
    return pedido;
}

// One step of a session and what the call after it asks on PostgreSQL (SQLite asks nothing).
struct Passo {
    const char *oQueSeFez;
    std::function<void(Database &)> faz;
    int catalogo;
    int analises;
};

void confere(Database &db, const std::vector<Passo> &passos, const QStringList &tabelas)
{
    const bool postgres = db.engine() == Engine::Postgres;
    for (const Passo &p : passos) {
        SCOPED_TRACE(p.oQueSeFez);
        if (p.faz)
            p.faz(db);
        const Pedido pedido = reuneFaltantes(db, tabelas);
        EXPECT_EQ(pedido.catalogo, postgres ? p.catalogo : 0);
        EXPECT_EQ(pedido.analises, postgres ? p.analises : 0);
    }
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
    EXPECT_EQ(reuneFaltantes(db, {u"ESTAT_TESTE"_s}).analises, 1);
    ASSERT_EQ(analisadas(), 3);
    db.exec(u"INSERT INTO ESTAT_TESTE (COD_EMP, COD, NOME) VALUES (1, 4, 'NOME 4')"_s);
    // Not settled: the catalogue is asked on every call, the table not analysed yet.
    for (int vez = 0; vez < 3; ++vez) {
        const Pedido pedido = reuneFaltantes(db, {u"ESTAT_TESTE"_s});
        EXPECT_EQ(pedido.catalogo, 1);
        EXPECT_EQ(pedido.analises, 0);
    }
    EXPECT_EQ(analisadas(), 3); // still within its page
    db.exec(u"WITH RECURSIVE N(I) AS (SELECT 5 UNION ALL SELECT I + 1 FROM N WHERE I < 2000)"
            " INSERT INTO ESTAT_TESTE (COD_EMP, COD, NOME) SELECT 1, I, 'NOME ' || I FROM N"_s);
    const Pedido cresceu = reuneFaltantes(db, {u"ESTAT_TESTE"_s});
    EXPECT_EQ(cresceu.catalogo, 1);
    EXPECT_EQ(cresceu.analises, 1);
    EXPECT_EQ(analisadas(), 2000);
    EXPECT_EQ(reuneFaltantes(db, {u"ESTAT_TESTE"_s}).catalogo, 1); // found settled now
    EXPECT_EQ(reuneFaltantes(db, {u"ESTAT_TESTE"_s}).catalogo, 0);
}

// A road that gathers on every run (a list, a report) asks the catalogue once its tables are
// analysed over enough rows no more, for as long as the session and the schema last; a table
// still of a few rows, which may have to be analysed again as it grows, is asked each time.
TEST(Statistics, ATableFoundSettledIsNotAskedOfAgainInTheSession)
{
    TestDatabase t(schema);
    Database &db = t.db();
    const QStringList tabela{u"ESTAT_TESTE"_s};
    const std::unique_ptr<Database> outra = t.openAnother(u"outra"_s);
    // The server ends the session (a restart): the statement that finds it fails, and the next
    // one runs on a new session.
    const auto sessaoPerdida = [&](Database &d) {
        if (d.engine() != Engine::Postgres)
            return;
        const int pid = d.backendId().toInt();
        ASSERT_TRUE(outra->scalar(u"SELECT pg_terminate_backend(?, 10000)"_s, {pid}).toBool());
        EXPECT_THROW(d.exec(u"SELECT 1"_s), DbError);
    };
    confere(db,
            {{"never analysed, 200 rows", [](Database &d) { preenche(d, 200); }, 1, 1},
             {"analysed over 200 rows", {}, 1, 0},
             {"found settled", {}, 0, 0},
             {"found settled, again", {}, 0, 0},
             {"a new session", [](Database &d) { ASSERT_TRUE(d.reopen()); }, 1, 0},
             {"settled in the new session", {}, 0, 0},
             {"the session lost", sessaoPerdida, 1, 0},
             {"settled after the loss", {}, 0, 0}},
            tabela);

    // Asked with a table not yet settled, only that one is looked up.
    const Pedido ambas = reuneFaltantes(db, {u"ESTAT_TESTE"_s, u"ESTAT_VAZIA"_s});
    EXPECT_EQ(ambas.tabelas, TestDatabase::onPostgres() ? QVariantList{u"estat_vazia"_s}
                                                        : QVariantList{});

    // Found inside a transaction, it is not kept: its rollback might take the table with it.
    ASSERT_TRUE(db.reopen());
    {
        Transaction tx(db);
        confere(db, {{"inside a transaction", {}, 1, 0}, {"inside it, again", {}, 1, 0}},
                tabela);
        tx.commit();
    }
    confere(db, {{"after the transaction", {}, 1, 0}, {"settled after it", {}, 0, 0}}, tabela);

    // Kept or not, the connection still serves only the thread that opened it.
    bool recusada = false;
    std::thread outraThread([&] {
        try {
            gatherMissingStatistics(db, tabela);
        } catch (const Error &) {
            recusada = true;
        }
    });
    outraThread.join();
    EXPECT_EQ(recusada, TestDatabase::onPostgres());
}

// Emptied or made anew, a table may have lost its statistics: the session asks of it again, and
// once it holds rows again it is analysed as at its first load.
TEST(Statistics, AChangeOfTheSchemaForgetsTheSettledTables)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite plans by the key without statistics";
    const struct {
        const char *oQueSeFez;
        QString sql;
    } mudancas[] = {
        {"emptied", u"TRUNCATE TABLE ESTAT_TESTE"_s},
        {"made anew", u"DROP TABLE ESTAT_TESTE"_s},
    };
    for (const auto &m : mudancas) {
        SCOPED_TRACE(m.oQueSeFez);
        TestDatabase t(schema);
        Database &db = t.db();
        const QString sql = m.sql;
        confere(db,
                {{"never analysed, 200 rows", [](Database &d) { preenche(d, 200); }, 1, 1},
                 {"analysed over 200 rows", {}, 1, 0},
                 {"found settled", {}, 0, 0},
                 {"changed",
                  [&](Database &d) {
                      d.exec(sql);
                      if (sql.startsWith(u"DROP"_s))
                          d.exec(u"CREATE TABLE ESTAT_TESTE (COD_EMP INTEGER NOT NULL, COD "
                                 "INTEGER NOT NULL, NOME VARCHAR(40), PRIMARY KEY (COD_EMP, "
                                 "COD))"_s);
                  },
                  1, 0},
                 {"filled again", [](Database &d) { preenche(d, 200); }, 1, 1},
                 {"analysed again", {}, 1, 0},
                 {"settled again", {}, 0, 0}},
                {u"ESTAT_TESTE"_s});
    }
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
