#include "framework/testing/plain_sqlite.h"

#include <sqlite3.h>

namespace tarvo::testing {

QString plainSqliteScalar(const QString &file, const QString &sql)
{
    sqlite3 *handle = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        const QString message =
            QStringLiteral("erro: ") + QString::fromUtf8(sqlite3_errmsg(handle));
        sqlite3_close(handle);
        return message;
    }
    sqlite3_stmt *statement = nullptr;
    QString result;
    if (sqlite3_prepare_v2(handle, sql.toUtf8().constData(), -1, &statement, nullptr) !=
        SQLITE_OK) {
        result = QStringLiteral("erro: ") + QString::fromUtf8(sqlite3_errmsg(handle));
    } else {
        const int step = sqlite3_step(statement);
        if (step == SQLITE_ROW)
            result = QString::fromUtf8(
                reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        else if (step != SQLITE_DONE)
            result = QStringLiteral("erro: ") + QString::fromUtf8(sqlite3_errmsg(handle));
    }
    sqlite3_finalize(statement);
    sqlite3_close(handle);
    return result;
}

} // namespace tarvo::testing
