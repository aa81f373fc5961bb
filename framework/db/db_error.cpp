#include "framework/db/db_error.h"

namespace tarvo::db {

DbError::DbError(const QString &message, const QSqlError &error, bool connectionLost)
    : Error(message), error_(error), connectionLost_(connectionLost)
{
}

QString DbError::originalMessage() const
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
    if (numeric) {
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

} // namespace tarvo::db
