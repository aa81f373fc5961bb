#include "framework/db/ry_db_tools.h"

#include "framework/core/errors.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/schema.h"
#include "framework/db/server_clock.h"

namespace tarvo::db {

QDateTime TRyDbTools::GetServerDateTime(Database &db) { return DataHoraServidor(db); }

QDateTime TRyDbTools::GetServerDate(Database &db) { return DataServidor(db); }

int TRyDbTools::GetNextValue(Database &db, const QString &table, const QStringList &conditionFields,
                             const QVariantList &conditionValues, const QString &column)
{
    if (conditionFields.size() != conditionValues.size())
        throw Error(QStringLiteral("[TRyDbTools.GetNextValue] \"Condition Fields\" e \"Condition "
                                   "Values\" têm tamanhos diferentes"));
    // Names become SQL text, so only names the schema declares are accepted.
    if (!hasColumn(table, column))
        throw Error(QStringLiteral("[TRyDbTools.GetNextValue] Coluna %1.%2 não existe no esquema.")
                        .arg(table, column));
    for (const QString &field : conditionFields) {
        if (!hasColumn(table, field))
            throw Error(QStringLiteral("[TRyDbTools.GetNextValue] Coluna %1.%2 não existe no esquema.")
                            .arg(table, field));
    }
    lockCounter(db, QStringLiteral("NUMERACAO"),
                QStringLiteral("%1.%2").arg(table.toUpper(), column.toUpper()));
    QString sql = QStringLiteral("SELECT COALESCE(MAX(%1), 0) + 1 AS VALUE FROM %2").arg(column, table);
    for (qsizetype i = 0; i < conditionFields.size(); ++i)
        sql += (i == 0 ? QStringLiteral(" WHERE ") : QStringLiteral(" AND "))
               + conditionFields[i] + QStringLiteral(" = ?");
    return db.scalar(sql, conditionValues).toInt();
}

int TRyDbTools::GetNextValueNoCondition(Database &db, const QString &table, const QString &column)
{
    return GetNextValue(db, table, {}, {}, column);
}

} // namespace tarvo::db
