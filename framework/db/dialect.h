#pragma once

// Everything that differs between the two engines lives here: SQLite (embedded default) and
// PostgreSQL (shared server). SQL elsewhere is the common subset both speak.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>
#include <utility>

namespace tarvo::db {

enum class Engine { Sqlite, Postgres };

class Dialect {
public:
    virtual ~Dialect() = default;
    static std::unique_ptr<Dialect> create(Engine engine);

    virtual Engine engine() const = 0;
    virtual QString qtDriver() const = 0;
    virtual QString name() const = 0;

    // Starts a write transaction. SQLite takes the write lock at once, so that a reading
    // step (largest code plus one) and the write that follows cannot interleave.
    virtual QString beginTransactionSql() const = 0;

    // The server's local date and time, one row, one column.
    virtual QString serverDateTimeSql() const = 0;
    // The server's moment of now in milliseconds since the epoch, whatever the server's zone;
    // empty when the clock is this machine's.
    virtual QString serverInstantMsSql() const { return QString(); }
    // Both of them, one row of two columns; empty when the clock is this machine's.
    virtual QString serverClockSql() const { return QString(); }
    // True when the engine runs inside this process, so its clock is this machine's and
    // needs no statement.
    virtual bool clockIsLocal() const = 0;
    // True when a write followed by a read of the row costs less than the write with a
    // RETURNING clause: SQLite runs in this process, so a statement is no round trip, and it
    // gathers the RETURNING rows of every statement in a temporary table of its own.
    virtual bool readAfterWriteIsCheaper() const = 0;
    // The backend process id for the status bar; empty when the engine has none.
    virtual QString backendIdSql() const = 0;
    // The database's size in bytes, one row, one column.
    virtual QString databaseSizeSql() const = 0;

    // The SELECT that locks the rows `select` returns until the transaction ends (lockRows in
    // row_lock.h is the one caller). SQLite: the statement as it is, since its transactions begin
    // with the database's write lock (beginTransactionSql) and no other writer can start.
    virtual QString lockRowsSql(const QString &select) const = 0;

    // Statements that make the connection refuse writes until the matching leave statements
    // run. PostgreSQL: the open transaction (or savepoint) turns read-only, and leaving it ends
    // that; SQLite: the connection's query_only switch.
    virtual QStringList enterReadOnlySql() const = 0;
    virtual QStringList leaveReadOnlySql() const = 0;

    // A lock held by the session until released, taken without waiting: one row, one boolean
    // column, the lock's name bound. Empty when the engine has none (the lock table stands in).
    virtual QString tryAdvisoryLockSql() const { return QString(); }
    virtual QString advisoryUnlockSql() const { return QString(); }

    // INSERT … ON CONFLICT (keys) DO UPDATE SET the other columns; values bound in order.
    // `fromStoredRow` are columns the update sets from another column of the row as it was,
    // {column, source}: SET column = table.source, read before any column changes.
    virtual QString upsertSql(const QString &table, const QStringList &keyColumns,
                              const QStringList &columns,
                              const QList<std::pair<QString, QString>> &fromStoredRow = {}) const;

    // True when many rows go faster through the engine's COPY than as statements of bound
    // values (insertRows, row_insert.h). PostgreSQL: the driver sends each bound value as a
    // literal in the statement's text, and the server's parsing of hundreds of them costs more
    // than writing the rows.
    virtual bool copiesRows() const { return false; }

    // An expression folding case and accents of `expr` for searches ("São" finds "SAO").
    virtual QString foldExpression(const QString &expr) const;

    // The integer code the text `expr` holds: its value when the text is an integer as
    // CAST(code AS VARCHAR) writes it, NULL for anything else (letters, blanks, leading zeros,
    // a number no INTEGER holds). Item rows keep a product as it was keyed (a code, a display
    // code, a bar code); joined as `P.COD_PROD = integerCode("I.COD_PROD")` the product's key
    // serves the lookup, and no stray text fails the statement (PostgreSQL refuses
    // CAST('abc' AS INTEGER)).
    virtual QString integerCode(const QString &expr) const = 0;

    // Whether results may be read forward-only. QPSQL streams a forward-only result row by
    // row, and any other statement on the connection meanwhile drops the rest of it; reading
    // one result while running others is common, so PostgreSQL results are fetched whole.
    virtual bool forwardOnlyResults() const = 0;

    // Column type of portable DDL written for this engine.
    virtual QString ddlType(const QString &portableType) const = 0;

    // The value as the driver must receive it.
    virtual QVariant toDbValue(const QVariant &value) const = 0;

    // True when the engine itself keeps what is written to a NUMERIC(p,s) column at s decimals
    // (PostgreSQL). SQLite stores any double, so the db layer rounds its writes
    // (column_scale_writes.h).
    virtual bool keepsColumnScales() const = 0;
};

// The code integerCode() gives for a text as a VARCHAR column holds it, for a reader that takes
// the text with its row rather than matching the pattern in the statement; nullopt for anything
// integerCode() makes NULL.
std::optional<int> integerCodeValue(QStringView text);

} // namespace tarvo::db
