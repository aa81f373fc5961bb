#pragma once

// A limit on how long the statements of a scope may run, on both engines: PostgreSQL's
// statement_timeout (local to the open transaction, else the session's, restored when the scope
// ends) and, on SQLite, a progress handler that interrupts the running statement once the
// deadline has passed. A statement stopped by it fails with DbError as any refused one; the
// caller tells the two apart by expired().

#include <QDeadlineTimer>
#include <QString>
#include <QVariant>

namespace tarvo::db {

class Database;

class StatementTimeout {
public:
    // `seconds` of 0 or less sets no limit.
    StatementTimeout(Database &db, int seconds);
    ~StatementTimeout();
    StatementTimeout(const StatementTimeout &) = delete;
    StatementTimeout &operator=(const StatementTimeout &) = delete;

    int seconds() const { return seconds_; }
    // Whether the deadline has passed (a failure now is the limit's).
    bool expired() const { return seconds_ > 0 && deadline_.hasExpired(); }
    // "A execução excedeu o tempo limite de 90 segundos."
    static QString message(int seconds);

    // For the SQLite progress handler.
    bool interrupts() const { return expired(); }

private:
    Database &db_;
    int seconds_;
    QDeadlineTimer deadline_;
    QVariant previousPostgres_; // the setting before this scope (PostgreSQL)
    bool local_ = false;        // set for the open transaction only
    void *handle_ = nullptr;    // the SQLite connection whose handler is ours
    StatementTimeout *outer_ = nullptr;
};

} // namespace tarvo::db
