#include "framework/db/db_error.h"

namespace tarvo::db {

DbError::DbError(const QString &message, const QSqlError &error, bool connectionLost)
    : Error(message), error_(error), connectionLost_(connectionLost)
{
}

QString DbError::originalMessage() const
{
    return connectionLost_ ? message() : driverMessage();
}

QString DbError::driverMessage() const
{
    const QString db = error_.databaseText().trimmed();
    const QString driver = error_.driverText().trimmed();
    if (db.isEmpty())
        return driver;
    if (driver.isEmpty())
        return db;
    return driver + QStringLiteral(": ") + db;
}

bool isConnectionLoss(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    bool numeric = false;
    const int sqliteCode = code.toInt(&numeric);
    // SQLite's codes have at most four digits; PostgreSQL's SQLSTATE always five characters,
    // digits alone in many ("08006", "40001").
    if (numeric && code.size() < 5) {
        // SQLite (numeric codes) reports every failed step, a broken constraint among them, as a
        // connection error: only a file that cannot be read or opened is a lost connection.
        const int primary = sqliteCode & 0xFF;
        return primary == 10 /* IOERR */ || primary == 14 /* CANTOPEN */ || primary == 26 /* NOTADB */;
    }
    if (error.type() == QSqlError::ConnectionError)
        return true;
    static const char *const texts[] = {
        "server closed the connection unexpectedly",
        "terminating connection",
        "no connection to the server",
        "could not connect to server",
        "connection to server",
        "connection not open",
        "driver not loaded",
        "SSL SYSCALL error",
        "could not send data to server",
        "could not receive data from server",
        "the database system is shutting down",
        "the database system is starting up",
        "the database system is in recovery mode",
        "the database system is not yet accepting connections",
        "connection refused",
        "server closed the connection",
    };
    const QString all = error.driverText() + QLatin1Char(' ') + error.databaseText();
    for (const char *t : texts) {
        if (all.contains(QLatin1String(t), Qt::CaseInsensitive))
            return true;
    }
    // SQLSTATE class 08 (connection exception) and 57P01..03 (admin/crash shutdown).
    return code.startsWith(QLatin1String("08")) || code == QLatin1String("57P01")
           || code == QLatin1String("57P02") || code == QLatin1String("57P03");
}

bool isTransientConflict(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    bool numeric = false;
    const int sqliteCode = code.toInt(&numeric);
    if (numeric && code.size() < 5) {
        const int primary = sqliteCode & 0xFF;
        return primary == 5 /* BUSY */ || primary == 6 /* LOCKED */;
    }
    return code == QLatin1String("40001") || code == QLatin1String("40P01");
}

bool isTransientConflict(const std::exception &e)
{
    const auto *dbError = dynamic_cast<const DbError *>(&e);
    return dbError && !dbError->connectionLost() && isTransientConflict(dbError->sqlError());
}

bool isUniqueViolation(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    if (code == QLatin1String("23505"))
        return true;
    bool numeric = false;
    const int sqliteCode = code.toInt(&numeric);
    if (!numeric || code.size() >= 5)
        return false;
    // 2067 and 1555 are the extended codes; without them only the text tells a unique key apart
    // from the other constraints.
    return sqliteCode == 2067 || sqliteCode == 1555 ||
           ((sqliteCode & 0xFF) == 19 &&
            (error.databaseText().contains(QLatin1String("UNIQUE constraint failed")) ||
             error.text().contains(QLatin1String("UNIQUE constraint failed"))));
}

bool isUniqueViolation(const std::exception &e)
{
    const auto *dbError = dynamic_cast<const DbError *>(&e);
    return dbError && isUniqueViolation(dbError->sqlError());
}

} // namespace tarvo::db
