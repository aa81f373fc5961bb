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
    // The driver's own text, for "Msg.Original: ".
    QString originalMessage() const;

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

// Whether a driver error means the session is gone (server restarted, network dropped,
// backend terminated), as opposed to a failed statement.
bool isConnectionLoss(const QSqlError &error);

} // namespace tarvo::db
