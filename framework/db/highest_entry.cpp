#include "framework/db/highest_entry.h"

#include "framework/db/database.h"

namespace tarvo::db {

QString highestEntrySql(const Database &db, const QString &column, const QString &fromWhere)
{
    if (db.engine() == Engine::Postgres)
        return QStringLiteral("SELECT %1 FROM %2 ORDER BY %1 DESC LIMIT 1").arg(column, fromWhere);
    return QStringLiteral("SELECT MAX(%1) FROM %2").arg(column, fromWhere);
}

} // namespace tarvo::db
