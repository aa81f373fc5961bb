#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "framework/testing/test_database.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::db;
using tarvo::testing::TestDatabase;

namespace {

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

struct Classification {
    const char *name;
    QSqlError error;
    bool lost;
    bool conflict;
};

QSqlError pg(const char *driver, const char *server, const char *code,
             QSqlError::ErrorType type = QSqlError::StatementError)
{
    return QSqlError(s(driver), s(server), type, s(code));
}

QSqlError sqlite(const char *text, const char *code)
{
    // QSQLITE reports every failed step as a connection error.
    return QSqlError(s(text), QString(), QSqlError::ConnectionError, s(code));
}

QSqlError deadlock()
{
    return pg("QPSQL: Unable to create query", "ERROR:  deadlock detected", "40P01");
}

} // namespace

TEST(ErrorClassification, LostSessionsAndRacesAreToldFromOrdinaryFailures)
{
    const Classification cases[] = {
        {"backend terminated", pg("QPSQL: Unable to create query",
                                  "FATAL:  terminating connection due to administrator command",
                                  "57P01"),
         true, false},
        {"server closed it", pg("QPSQL: Unable to create query",
                                "server closed the connection unexpectedly", ""),
         true, false},
        {"prepare on a dead session", pg("QPSQL: Unable to prepare statement",
                                         "no connection to the server", ""),
         true, false},
        {"reconnect while shutting down",
         pg("QPSQL: Unable to connect", "FATAL:  the database system is shutting down", "57P03",
            QSqlError::ConnectionError),
         true, false},
        {"reconnect while starting up",
         pg("QPSQL: Unable to connect", "FATAL:  the database system is starting up", "",
            QSqlError::StatementError),
         true, false},
        {"reconnect refused",
         pg("QPSQL: Unable to connect",
            "connection to server at \"127.0.0.1\", port 5432 failed: Connection refused", "",
            QSqlError::StatementError),
         true, false},
        {"connection failure by its code alone",
         pg("QPSQL: Unable to create query", "SSL connection has been closed", "08006"), true,
         false},
        {"deadlock", deadlock(), false, true},
        {"serialization failure",
         pg("QPSQL: Unable to create query",
            "ERROR:  could not serialize access due to concurrent update", "40001"),
         false, true},
        {"duplicate key",
         pg("QPSQL: Unable to create query",
            "ERROR:  duplicate key value violates unique constraint \"pv_ultpreco_pkey\"",
            "23505"),
         false, false},
        {"sqlite busy", sqlite("database is locked", "5"), false, true},
        {"sqlite busy snapshot", sqlite("database is locked", "517"), false, true},
        {"sqlite table locked", sqlite("database table is locked", "6"), false, true},
        {"sqlite constraint", sqlite("UNIQUE constraint failed: T.ID", "19"), false, false},
        {"sqlite file gone", sqlite("disk I/O error", "10"), true, false},
    };
    for (const Classification &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isConnectionLoss(c.error), c.lost);
        EXPECT_EQ(isTransientConflict(c.error), c.conflict);
        EXPECT_EQ(isTransientConflict(DbError(s("x"), c.error, c.lost)), c.conflict);
    }
    // A lost session is never run again as a race: its transaction is gone with it.
    EXPECT_FALSE(isTransientConflict(DbError(s("x"), deadlock(), true)));
}

TEST(ErrorClassification, UniqueViolationsAreToldApartFromOtherFailures)
{
    const struct {
        const char *name;
        QSqlError error;
        bool unique;
    } cases[] = {
        {"postgres duplicate key",
         pg("QPSQL: Unable to create query",
            "ERROR:  duplicate key value violates unique constraint \"pv_pedido_venda_pdv\"",
            "23505"),
         true},
        {"postgres not null", pg("QPSQL: Unable to create query", "ERROR:  null value", "23502"),
         false},
        {"sqlite unique", sqlite("UNIQUE constraint failed: PV_PEDIDO.COD_EMP", "19"), true},
        {"sqlite extended unique", sqlite("UNIQUE constraint failed: T.ID", "2067"), true},
        {"sqlite not null", sqlite("NOT NULL constraint failed: T.ID", "19"), false},
        {"deadlock", deadlock(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isUniqueViolation(c.error), c.unique);
        EXPECT_EQ(isUniqueViolation(DbError(s("x"), c.error, false)), c.unique);
    }
}

// A step's "prefix + Msg.Original" shows the clear message, never the driver's text, when the
// connection was lost; otherwise the driver's text as it was.
TEST(ErrorClassification, TheOriginalMessageOfALostConnectionIsTheClearOne)
{
    const QSqlError fatal = pg("QPSQL: Unable to create query",
                               "FATAL:  terminating connection due to administrator command",
                               "57P01");
    const DbError lost(Database::connectionLostMessage(), fatal, true);
    EXPECT_EQ(lost.originalMessage(), Database::connectionLostMessage());
    EXPECT_EQ(originalMessage(lost), Database::connectionLostMessage());
    EXPECT_TRUE(lost.driverMessage().contains(s("terminating connection")));
    const DbError failed(s("ERRO ao executar comando no banco de dados!"), deadlock(), false);
    EXPECT_EQ(failed.originalMessage(),
              s("QPSQL: Unable to create query: ERROR:  deadlock detected"));
}

TEST(ErrorClassification, OnlyARepeatedKeyIsAUniqueViolation)
{
    const struct {
        const char *name;
        QSqlError error;
        bool unique;
    } cases[] = {
        {"duplicate key",
         pg("QPSQL: Unable to create query",
            "ERROR:  duplicate key value violates unique constraint \"t_pkey\"", "23505"),
         true},
        {"not null", pg("QPSQL: Unable to create query", "ERROR:  null value in column", "23502"),
         false},
        {"foreign key", pg("QPSQL: Unable to create query", "ERROR:  violates foreign key",
                           "23503"),
         false},
        {"deadlock", deadlock(), false},
        {"sqlite unique", sqlite("UNIQUE constraint failed: T.A", "2067"), true},
        {"sqlite primary key", sqlite("UNIQUE constraint failed: T.ID", "1555"), true},
        {"sqlite bare constraint, unique", sqlite("UNIQUE constraint failed: T.A", "19"), true},
        {"sqlite bare constraint, check", sqlite("CHECK constraint failed: c", "19"), false},
        {"sqlite not null", sqlite("NOT NULL constraint failed: T.A", "1299"), false},
        {"sqlite trigger", sqlite("gravação recusada", "1811"), false},
        {"sqlite busy", sqlite("database is locked", "5"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isUniqueViolation(c.error), c.unique);
        EXPECT_EQ(isUniqueViolation(DbError(s("x"), c.error, false)), c.unique);
    }
    EXPECT_FALSE(isUniqueViolation(Error(s("x"))));
}

// The engines' own refusals, as the statements raise them.
TEST(ErrorClassification, TheEnginesRepeatedKeysAreUniqueViolations)
{
    TestDatabase t{s("CREATE TABLE LINHA_UNICA (ID INTEGER NOT NULL, A VARCHAR(5) NOT NULL,"
                     " B VARCHAR(5), PRIMARY KEY (ID));"
                     "CREATE UNIQUE INDEX UX_LINHA_UNICA ON LINHA_UNICA (A)")};
    Database &db = t.db();
    db.exec(s("INSERT INTO LINHA_UNICA (ID, A) VALUES (1, 'x')"));
    const struct {
        const char *name;
        const char *sql;
        bool unique;
    } cases[] = {
        {"repeated primary key", "INSERT INTO LINHA_UNICA (ID, A) VALUES (1, 'y')", true},
        {"repeated unique index", "INSERT INTO LINHA_UNICA (ID, A) VALUES (2, 'x')", true},
        {"missing required value", "INSERT INTO LINHA_UNICA (ID, A) VALUES (3, NULL)", false},
        {"no such column", "INSERT INTO LINHA_UNICA (ID, C) VALUES (4, 'z')", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Transaction tx(db);
            db.exec(s(c.sql));
            tx.commit();
            ADD_FAILURE() << "the write was not refused";
        } catch (const std::exception &e) {
            EXPECT_EQ(isUniqueViolation(e), c.unique) << errorMessage(e).toStdString();
        }
    }
    EXPECT_EQ(db.scalar(s("SELECT COUNT(*) FROM LINHA_UNICA")).toInt(), 1);
}

namespace {

class Retries : public ::testing::Test {
protected:
    TestDatabase t{s("CREATE TABLE LINHA_TESTE (ID INTEGER NOT NULL PRIMARY KEY)")};
    Database &db = t.db();

    int rows() { return db.scalar(s("SELECT COUNT(*) FROM LINHA_TESTE")).toInt(); }

    // A transaction that writes a row, then loses its race `losses` times before it commits.
    std::function<void()> racing(int losses, int &runs)
    {
        return [this, losses, &runs] {
            Transaction tx(db);
            db.exec(s("INSERT INTO LINHA_TESTE (ID) VALUES (?)"), {1});
            if (++runs <= losses)
                throw DbError(s("ERRO ao executar comando no banco de dados!"), deadlock(), false);
            tx.commit();
        };
    }
};

} // namespace

TEST_F(Retries, ALostRaceRunsTheWholeTransactionAgain)
{
    struct Case {
        int losses;
        int runs;
        bool refused;
    };
    for (const Case c : {Case{0, 1, false}, Case{2, 3, false},
                         Case{kTransactionAttempts - 1, kTransactionAttempts, false},
                         Case{kTransactionAttempts, kTransactionAttempts, true}}) {
        SCOPED_TRACE(c.losses);
        db.exec(s("DELETE FROM LINHA_TESTE"));
        int runs = 0;
        if (c.refused) {
            try {
                runWithRetries(db, racing(c.losses, runs));
                ADD_FAILURE() << "the last lost race was not reported";
            } catch (const DbError &e) {
                EXPECT_EQ(e.message(), conflictMessage());
                EXPECT_FALSE(e.connectionLost());
            }
        } else {
            runWithRetries(db, racing(c.losses, runs));
        }
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(rows(), c.refused ? 0 : 1);
        EXPECT_FALSE(db.inTransaction());
    }
}

TEST_F(Retries, OtherFailuresAndJoinedTransactionsRunOnce)
{
    int runs = 0;
    EXPECT_THROW(runWithRetries(db,
                                [&] {
                                    ++runs;
                                    Transaction tx(db);
                                    db.exec(s("INSERT INTO LINHA_TESTE (ID) VALUES (1)"));
                                    db.exec(s("INSERT INTO LINHA_TESTE (ID) VALUES (1)"));
                                    tx.commit();
                                }),
                 DbError);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(rows(), 0);

    // Only the one who began the transaction can start it over.
    runs = 0;
    {
        Transaction outer(db);
        EXPECT_THROW(runWithRetries(db, racing(1, runs)), DbError);
    }
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(rows(), 0);
}
