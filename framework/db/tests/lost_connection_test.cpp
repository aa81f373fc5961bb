#include "framework/db/copied_rows.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/transaction.h"
#include "framework/testing/restarting_postgres_proxy.h"
#include "framework/testing/test_database.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tarvo;
using namespace tarvo::db;
using tarvo::testing::TestDatabase;

namespace {

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

class LostConnection : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!TestDatabase::onPostgres())
            GTEST_SKIP() << "SQLite runs in this process: its connection cannot be lost";
    }

    // Ends the connection's server session from another connection, as a server restart does.
    void dropSession()
    {
        const int pid = db.backendId().toInt();
        ASSERT_TRUE(other->scalar(s("SELECT pg_terminate_backend(?, 10000)"), {pid}).toBool());
    }

    // The error of `statement`, which must fail.
    DbError failureOf(const std::function<void()> &statement)
    {
        try {
            statement();
        } catch (const DbError &e) {
            return e;
        }
        ADD_FAILURE() << "the statement ran on a terminated session";
        return DbError(QString(), QSqlError(), false);
    }

    TestDatabase t{s("CREATE TABLE LINHA_TESTE (ID INTEGER NOT NULL PRIMARY KEY)")};
    Database &db = t.db();
    std::unique_ptr<Database> other = t.openAnother(s("outra"));
};

} // namespace

// Every way a statement runs: the one that finds the session gone says so, the next one runs on
// a new session.
TEST_F(LostConnection, IsReportedClearlyAndTheNextStatementReconnects)
{
    struct Caso {
        const char *nome;
        std::function<void(int id)> run;
    };
    const Caso casos[] = {
        {"exec sem valores", [&](int) { db.exec(s("SELECT 1")); }},
        {"exec com valores (guardado)",
         [&](int id) { db.exec(s("INSERT INTO LINHA_TESTE (ID) VALUES (?)"), {id}); }},
        {"write", [&](int id) { db.write(s("INSERT INTO LINHA_TESTE (ID) VALUES (?)"), {id}); }},
        {"scalar", [&](int id) { db.scalar(s("SELECT ID FROM LINHA_TESTE WHERE ID = ?"), {id}); }},
        {"forEachCopiedRow",
         [&](int id) {
             forEachCopiedRow(db, s("SELECT ID FROM LINHA_TESTE WHERE ID > ?"), {id},
                              [](const RowView &) {});
         }},
    };
    int id = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        c.run(++id); // the statement is known to the session before it goes
        const QString before = db.backendId();
        dropSession();
        const DbError e = failureOf([&] { c.run(++id); });
        EXPECT_TRUE(e.connectionLost());
        EXPECT_TRUE(e.message().startsWith(Database::connectionLostMessage()))
            << e.message().toStdString();
        EXPECT_TRUE(db.connectionLost());
        EXPECT_NO_THROW(c.run(++id));
        EXPECT_FALSE(db.connectionLost());
        EXPECT_NE(db.backendId(), before);
    }
    // Two inserts of each writing case went through; the failed ones wrote nothing.
    EXPECT_EQ(db.scalar(s("SELECT COUNT(*) FROM LINHA_TESTE")).toInt(), 4);
}

// A session ended while a streamed read's rows come: the read says so, the next one runs on a
// new session.
TEST_F(LostConnection, WhileTheRowsOfAStreamedReadComeIsReportedClearly)
{
    const QString before = db.backendId();
    const int pid = before.toInt();
    const QString serie = s("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N "
                            "WHERE I < 2000000) SELECT I FROM N");
    int linhas = 0;
    const DbError e = failureOf([&] {
        forEachCopiedRow(db, serie, {}, [&](const RowView &) {
            if (++linhas == 1)
                other->scalar(s("SELECT pg_terminate_backend(?, 10000)"), {pid});
        });
    });
    EXPECT_TRUE(e.connectionLost());
    EXPECT_TRUE(e.message().startsWith(Database::connectionLostMessage()))
        << e.message().toStdString();
    EXPECT_LT(linhas, 2000000);
    int depois = 0;
    forEachCopiedRow(db, s("SELECT ID FROM LINHA_TESTE"), {}, [&](const RowView &) { ++depois; });
    EXPECT_EQ(depois, 0);
    EXPECT_NE(db.backendId(), before);
}

// The transaction went with the session: it fails clearly to its end, nothing of it is written
// over a new connection, and the next work outside it runs.
TEST_F(LostConnection, ATransactionIsFailedToItsEndAndNeverReconnected)
{
    {
        Transaction tx(db);
        db.exec(s("INSERT INTO LINHA_TESTE (ID) VALUES (?)"), {1});
        dropSession();
        DbError e = failureOf([&] { db.exec(s("INSERT INTO LINHA_TESTE (ID) VALUES (?)"), {2}); });
        EXPECT_TRUE(e.connectionLost());
        EXPECT_TRUE(e.message().startsWith(Database::transactionLostMessage()))
            << e.message().toStdString();
        e = failureOf([&] { db.exec(s("INSERT INTO LINHA_TESTE (ID) VALUES (?)"), {3}); });
        EXPECT_EQ(e.message(), Database::transactionLostMessage());
        e = failureOf([&] { tx.commit(); });
        EXPECT_EQ(e.message(), Database::transactionLostMessage());
        EXPECT_TRUE(e.connectionLost());
        EXPECT_FALSE(db.inTransaction());
    }
    EXPECT_EQ(db.scalar(s("SELECT COUNT(*) FROM LINHA_TESTE")).toInt(), 0);
    // The scope that ends without commit does not throw, and the next transaction works.
    {
        Transaction tx(db);
        dropSession();
        failureOf([&] { db.exec(s("SELECT 1")); });
    }
    Transaction tx(db);
    db.exec(s("INSERT INTO LINHA_TESTE (ID) VALUES (?)"), {4});
    tx.commit();
    EXPECT_EQ(other->scalar(s("SELECT COUNT(*) FROM LINHA_TESTE")).toInt(), 1);
}

// A server restart as a desk lives it: its session cut, then the reconnection refused while the
// server shuts down, each time the one clear message and never a crash; once the server is
// back, the next statement runs on a new session.
TEST_F(LostConnection, AServerRestartGivesTheClearMessageUntilItIsBack)
{
    tarvo::testing::RestartingPostgresProxy server(t.settings().host,
                                                   quint16(t.settings().port));
    ConnectionSettings settings = t.settings();
    settings.host = s("127.0.0.1");
    settings.port = server.port();
    const std::unique_ptr<Database> desk = Database::open(settings, s("balcão"));
    desk->exec(s("INSERT INTO LINHA_TESTE (ID) VALUES (?)"), {1});

    server.shutDown();
    struct Step {
        const char *name;
        std::function<void()> run;
        const char *driverSays;
    };
    const Step steps[] = {
        {"the statement that finds the session cut",
         [&] { desk->exec(s("INSERT INTO LINHA_TESTE (ID) VALUES (?)"), {2}); }, ""},
        {"a statement while the server shuts down",
         [&] { desk->exec(s("INSERT INTO LINHA_TESTE (ID) VALUES (?)"), {3}); },
         "the database system is shutting down"},
        {"a transaction while the server shuts down", [&] { Transaction tx(*desk); },
         "the database system is shutting down"},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        const DbError e = failureOf(step.run);
        EXPECT_TRUE(e.connectionLost());
        EXPECT_EQ(e.message(), Database::connectionLostMessage());
        EXPECT_EQ(e.originalMessage(), Database::connectionLostMessage());
        EXPECT_TRUE(e.driverMessage().contains(s(step.driverSays))) << e.driverMessage().toStdString();
        EXPECT_TRUE(desk->connectionLost());
    }

    server.startUp();
    desk->exec(s("INSERT INTO LINHA_TESTE (ID) VALUES (?)"), {4});
    EXPECT_FALSE(desk->connectionLost());
    EXPECT_EQ(other->scalar(s("SELECT COUNT(*) FROM LINHA_TESTE")).toInt(), 2);
}
