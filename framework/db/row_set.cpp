#include "framework/db/row_set.h"

#include "framework/core/errors.h"

#include <QSqlRecord>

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

RowSet RowSet::fromQuery(QSqlQuery &query)
{
    RowSet set;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        set.columns << record.fieldName(i).toUpper();
    while (query.next()) {
        QVariantList row;
        row.reserve(record.count());
        for (int i = 0; i < record.count(); ++i)
            row << query.value(i);
        set.rows << row;
    }
    return set;
}

} // namespace tarvo::db
