#pragma once

// One open connection to the system's database and the engine's dialect. The program's main
// connection is one Database of the main thread; a thread that needs the database opens its own
// (Qt connections never cross threads, and every call checks it).
//
// Every value reaches SQL as a bound parameter ("?" placeholders, in order).
//
// Statements run with bound values are prepared once per connection and kept by their text
// (the most recently used ones, up to a limit): running the same text again only binds the new
// values. A kept statement still being read by a caller is not run again under it; one that
// fails stays usable. The kept statements go when the connection closes or is opened again, and
// statements that change the schema are never kept (and drop the others).

#include "framework/db/dialect.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QObject;
class QThread;

namespace tarvo::db {

class StatementRecorder;
class WalCheckpointer;
struct RowSet;

struct ConnectionSettings {
    Engine engine = Engine::Sqlite;
    // SQLite: the database file (":memory:" or "file:name?mode=memory&cache=shared" for tests).
    QString sqliteFile;
    // PostgreSQL
    QString host;
    int port = 0; // 0: the driver's default (5432 or PGPORT)
    QString database;
    QString user;     // empty with operating-system authentication
    QString password; // empty: the driver looks in the standard password file
    bool osAuthentication = false;
    QString searchPath; // schema to work in (tests use one schema each)
    int connectTimeoutSeconds = 10;
};

class Database {
public:
    // Opens a connection; throws DbError with the driver's message when it cannot.
    static std::unique_ptr<Database> open(const ConnectionSettings &settings,
                                          const QString &purpose = QString());
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    const Dialect &dialect() const { return *dialect_; }
    Engine engine() const { return dialect_->engine(); }
    const ConnectionSettings &settings() const { return settings_; }
    QString connectionName() const { return name_; }

    // The Qt connection; throws when called from another thread than the one that opened it.
    QSqlDatabase qt() const;

    bool isOpen() const;
    // Closes and opens again with the same settings; false when it cannot.
    bool reopen();
    void close();

    // A lost session (server restarted, backend ended, network down) fails the statement that
    // finds it with DbError "A conexão com o banco de dados foi perdida. Tente novamente." and no
    // statement runs on it afterwards: the next one outside a transaction opens the connection
    // again first; inside a transaction, which the server ended with the session, every
    // statement fails at once, until the transaction's scope ends, and the next one reopens.
    bool connectionLost() const { return connectionLost_; }
    static QString connectionLostMessage();
    static QString transactionLostMessage();

    // Runs one statement with its values bound in order; throws DbError. With values, the
    // prepared statement is kept for the next run of the same text.
    QSqlQuery exec(const QString &sql, const QVariantList &params = {});
    // First column of the first row; a null QVariant when there is no row.
    QVariant scalar(const QString &sql, const QVariantList &params = {});
    // Prepares a statement for repeated execution with bind() + execPrepared().
    QSqlQuery prepare(const QString &sql);
    void execPrepared(QSqlQuery &query, const QVariantList &params);
    // Runs one statement that changes rows and returns none, with its values bound in order;
    // the rows it changed. On SQLite the statement is kept on the engine's own handle: for a
    // short write, Qt's binding and bookkeeping cost more than the engine's work.
    int write(const QString &sql, const QVariantList &params);
    // As write, for a statement that changes rows and hands some back (RETURNING): those rows,
    // as RowSet::fromQuery reads them. On SQLite it runs on the engine's own handle as write
    // does: a batch's hundreds of values cost Qt more to bind than the engine to write.
    RowSet writeReturning(const QString &sql, const QVariantList &params);
    // The rows of a read with its values bound in order, as RowSet::fromQuery reads them, for a
    // caller that reads them all at once. On SQLite the statement is kept on the engine's own
    // handle and read to its end there: Qt describes every column on each run and converts
    // each value twice, which cost more than the engine's read of a few rows.
    RowSet rows(const QString &sql, const QVariantList &params);
    // The scale this connection's writes keep a NUMERIC column's values at
    // (column_scale_writes.h): on SQLite the larger of the declared one and the file's own;
    // nullopt for a column no schema declares NUMERIC. Kept until the connection's schema
    // changes, since the file's declaration is read from the engine's schema.
    std::optional<int> writeScale(const QString &table, const QString &column) const;
    // The tables (lower case) whose statistics this session found settled (statistics.cpp):
    // forgotten with the kept statements, at a new session and at any change of the schema.
    QSet<QString> &settledTables()
    {
        checkThread();
        return settledTables_;
    }

    // Lets go of the rows of kept statements no caller reads any more. On SQLite such a result
    // holds the engine's read snapshot, and while one is held no checkpoint can empty the
    // write-ahead log another connection writes to: call it before this connection waits while
    // others write. It also runs at the next statement, and once the thread's event loop runs.
    void releaseUnreadResults() const;

    // SQLite: returns once the checkpoints this connection's commits asked for have run off its
    // thread, with how many have run so far (tests).
    int waitForCheckpoints();

    // How many statements this connection has prepared, and how many it keeps now.
    quint64 statementsPrepared() const { return statementsPrepared_; }
    int statementsKept() const { return int(kept_.size()); }
    static constexpr int kMaxKeptStatements = 128;

    // Every statement run through exec, scalar, execPrepared and write goes to the recorder
    // while one is set (tests only); null stops recording.
    void setStatementRecorder(StatementRecorder *recorder) { recorder_ = recorder; }

    // Transaction depth kept by Transaction; > 0 while one is open.
    int transactionDepth() const { return transactionDepth_; }
    bool inTransaction() const { return transactionDepth_ > 0; }

    // Runs `hook` once when the open transaction ends: true after the outermost commit, false
    // on its rollback (or a failed commit). Requires an open transaction.
    void whenTransactionEnds(std::function<void(bool committed)> hook);

    // Server clock; tests may fix it.
    QDateTime serverDateTime();
    // The server's moment of now, in milliseconds since the epoch: a database server's is read
    // with serverDateTime, once per transaction.
    qint64 serverInstantMs();
    void setFixedClock(std::optional<QDateTime> when) { fixedClock_ = std::move(when); }
    bool hasFixedClock() const { return fixedClock_.has_value(); }

    // The backend process id ("" on SQLite).
    QString backendId();

private:
    friend class Transaction;
    friend class Savepoint;
    friend class CopiedRowsReader; // streamed reads (copied_rows.h) run as exec runs
    Database() = default;
    void openConnection();
    // Before any statement: reopens a lost connection, or fails when a transaction was lost.
    void restoreConnection()
    {
        if (connectionLost_)
            reconnectAfterLoss();
    }
    void reconnectAfterLoss();
    [[noreturn]] void fail(const QString &what, const QSqlError &error) const;
    void bindAll(QSqlQuery &query, const QVariantList &params) const;
    void checkThread() const;
    QSqlQuery execKept(const QString &sql, const QVariantList &params);
    void releaseUnread() const;
    // Keeps a statement whose rows are handed to a caller, to be let go once it stops reading.
    void lend(QSqlQuery *query);
    void dropKept() const;
    // SQLite, idle and on its own thread: gathers the statistics its queries missed.
    void optimizeIfIdle(QSqlDatabase &qdb) const;
    // The text the engine prepares for `sql` (Dialect::keepingColumnScales), kept by text.
    const QString &engineSql(const QString &sql) const;
    // The caller's text of a statement prepared from engineSql, for the recorder.
    QString callerSql(const QString &prepared) const;

    struct EngineWrites;
    struct EngineWritesDeleter {
        void operator()(EngineWrites *writes) const;
    };
    // Null when the statement goes through Qt; otherwise it has run and left its changes.
    // With `returned`, a statement's rows go there (their column names too).
    std::optional<int> writeOnEngine(const QString &sql, const QVariantList &params,
                                     RowSet *returned = nullptr);

    struct KeptStatement {
        QString sql;
        QSqlQuery query;
        qsizetype values = 0;
    };
    QSqlQuery runKept(std::list<KeptStatement>::iterator it, const QString &sql,
                      const QVariantList &params);

    ConnectionSettings settings_;
    std::unique_ptr<Dialect> dialect_;
    QString name_;
    QThread *thread_ = nullptr;
    int transactionDepth_ = 0;
    // Set by the failure that found the session gone (fail() is const); cleared once reopened.
    mutable bool connectionLost_ = false;
    bool closedOnPurpose_ = false; // close() was called: a closed driver is no lost session
    int savepointCounter_ = 0;
    std::vector<std::function<void(bool)>> transactionEndHooks_;
    // Runs and forgets the hooks; the first hook failure is thrown after all have run.
    void endTransaction(bool committed);
    // A session that ends with a transaction open rolled it back.
    void discardTransactionFiles() noexcept;
    std::optional<QDateTime> fixedClock_;
    std::optional<QDateTime> transactionClock_; // the server's time of the open transaction
    std::optional<qint64> transactionInstantMs_; // and its moment
    // Reads both of the server's clocks, keeping them while a transaction is open.
    void readServerClock();
    // Most recently used first. Mutable: qt() hands back what callers no longer read.
    mutable std::list<KeptStatement> kept_;
    mutable QHash<QString, std::list<KeptStatement>::iterator> keptBySql_;
    // Kept statements handed out with rows, until the caller lets them go.
    mutable std::vector<QSqlQuery *> lent_;
    // Lives on the connection's thread: the let-go posted to its event loop dies with it.
    std::unique_ptr<QObject> idle_;
    bool releasePosted_ = false;
    mutable std::unique_ptr<EngineWrites, EngineWritesDeleter> engineWrites_;
    // SQLite in WAL mode: the checkpoints of this connection's commits, off its thread.
    std::unique_ptr<WalCheckpointer> checkpointer_;
    void watchCheckpoints(QSqlDatabase &qdb);
    // Write texts the engine runs otherwise than written, both ways; forgotten with the kept
    // statements, since a schema change may change them.
    mutable QHash<QString, QString> engineTexts_;
    mutable QHash<QString, QString> callerTexts_;
    mutable QHash<std::pair<QString, QString>, std::optional<int>> writeScales_;
    mutable QSet<QString> settledTables_;
    quint64 statementsPrepared_ = 0;
    int keeping_ = -1; // -1 not checked yet, 0 off, 1 on
    StatementRecorder *recorder_ = nullptr;
    // A streamed read (copied_rows.h) holds the session: a statement under it would wait on the
    // stream for ever, so it is refused.
    bool streaming_ = false;
    void refuseWhileStreaming() const;
};

// Reads a date or date-time column the same way on both engines (SQLite hands back text).
QDate toDate(const QVariant &value);
QDateTime toDateTime(const QVariant &value);

} // namespace tarvo::db
