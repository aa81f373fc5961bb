#include "framework/db/row_set.h"

#include "framework/core/errors.h"

#include <QSqlRecord>

#include <algorithm>

namespace tarvo::db {

qsizetype RowSet::requireColumn(const QString &name) const
{
    const qsizetype c = columnIndex(name);
    if (c < 0)
        throw Error(QStringLiteral("Campo '%1' não encontrado.").arg(name));
    return c;
}

int requireColumn(const QSqlRecord &record, const QString &name)
{
    const int c = record.indexOf(name);
    if (c < 0)
        throw Error(QStringLiteral("Campo '%1' não encontrado.").arg(name));
    return c;
}

RowSet RowSet::fromQuery(QSqlQuery &query, int extraColumns)
{
    RowSet set;
    const QSqlRecord record = query.record();
    const int count = record.count();
    for (int i = 0; i < count; ++i)
        set.columns << record.fieldName(i).toUpper();
    while (query.next()) {
        QVariantList row;
        row.reserve(count + std::max(extraColumns, 0));
        for (int i = 0; i < count; ++i)
            row.append(query.value(i));
        set.rows.append(std::move(row));
    }
    return set;
}

} // namespace tarvo::db
