#pragma once

#include "framework/core/errors.h"

#include <QSqlError>

namespace tarvo::db {

// A failed statement or connection. connectionLost() tells the connection manager to offer
// the reconnection instead of an ordinary error box.
class DbError : public Error {
public:
    DbError(const QString &message, const QSqlError &error, bool connectionLost);
    const QSqlError &sqlError() const { return error_; }
    bool connectionLost() const { return connectionLost_; }
    // The driver's own text, for "Msg.Original: ". For a lost connection, the one clear
    // message instead: a step's prefix followed by a driver's "FATAL: terminating connection"
    // (or by nothing at all) tells the clerk nothing they can act on.
    QString originalMessage() const;
    // The driver's own text whatever the cause, for logs.
    QString driverMessage() const;

private:
    QSqlError error_;
    bool connectionLost_;
};

// The driver's own text of a failed statement, or the message of any other failure: what the
// "Msg.Original: " of a step's error shows.
inline QString originalMessage(const std::exception &e)
{
    if (const auto *dbError = dynamic_cast<const DbError *>(&e))
        return dbError->originalMessage();
    return errorMessage(e);
}

// Whether a driver error means the session is gone (server restarted or shutting down,
// network dropped, backend terminated, a reconnection refused), as opposed to a failed
// statement.
bool isConnectionLoss(const QSqlError &error);

// Whether the engine gave the transaction up only because another one wrote the same rows at
// the same time (PostgreSQL's serialization failure 40001 and deadlock 40P01, SQLite's busy and
// locked): run again from its start, it may well succeed.
bool isTransientConflict(const QSqlError &error);
bool isTransientConflict(const std::exception &e);

// Whether the statement met a unique key or index (PostgreSQL 23505, SQLite's UNIQUE or PRIMARY
// KEY constraint): the row it would write is there already.
bool isUniqueViolation(const QSqlError &error);
bool isUniqueViolation(const std::exception &e);

} // namespace tarvo::db
