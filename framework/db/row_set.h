#pragma once

// Rows returned by a server routine, or read whole from a query.

#include <QList>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace tarvo::db {

struct RowSet {
    QStringList columns;
    QList<QVariantList> rows;

    qsizetype columnIndex(const QString &name) const
    {
        return columns.indexOf(name.toUpper());
    }
    QVariant value(qsizetype row, const QString &column) const
    {
        const qsizetype c = columnIndex(column);
        return c < 0 || row < 0 || row >= rows.size() ? QVariant() : rows[row].value(c);
    }
    qsizetype size() const { return rows.size(); }
    bool isEmpty() const { return rows.isEmpty(); }

    // Reads every row of an executed query; column names in upper case.
    static RowSet fromQuery(QSqlQuery &query);
};

} // namespace tarvo::db
