#pragma once

// Rows returned by a server routine, or read whole from a query.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace tarvo::db {

class CopiedRow;
class Database;

// As value.toDouble() and value.toInt(), with the numbers rows hold read in place: SQLite hands
// back a whole NUMERIC value as an integer, and QVariant's conversion of it cost more than the
// rest of reading it. A null (a read row's is a null text) is 0, as converted; any other value
// (a text, a date) goes through that conversion.
inline double toDouble(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
        return *static_cast<const double *>(value.constData());
    case QMetaType::LongLong:
        return double(*static_cast<const qlonglong *>(value.constData()));
    case QMetaType::Int:
        return *static_cast<const int *>(value.constData());
    case QMetaType::QString:
        return value.isNull() ? 0.0 : value.toDouble();
    default:
        return value.toDouble();
    }
}
inline int toInt(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
        return *static_cast<const int *>(value.constData());
    case QMetaType::LongLong:
        return int(*static_cast<const qlonglong *>(value.constData()));
    case QMetaType::QString:
        return value.isNull() ? 0 : value.toInt();
    default:
        return value.toInt();
    }
}

struct RowSet {
    QStringList columns;
    QList<QVariantList> rows;

    // -1 when the set has no such column.
    qsizetype columnIndex(const QString &name) const
    {
        return columns.indexOf(name.toUpper());
    }
    // The column's index; throws Error "Campo 'X' não encontrado." when the set has none, so a
    // source-row reader never takes a misspelt or dropped column for an empty one.
    qsizetype requireColumn(const QString &name) const;
    // Null for a row out of range (an empty set reads as no row); throws as requireColumn for
    // a column the set does not have.
    QVariant value(qsizetype row, const QString &column) const
    {
        const qsizetype c = requireColumn(column);
        return row < 0 || row >= rows.size() ? QVariant() : rows[row].value(c);
    }
    qsizetype size() const { return rows.size(); }
    bool isEmpty() const { return rows.isEmpty(); }

    // Reads every row of an executed query; column names in upper case. Each row keeps room
    // for `extraColumns` more values, for a caller that appends computed columns to every row
    // (growing ten thousand rows one value at a time cost more than reading them).
    static RowSet fromQuery(QSqlQuery &query, int extraColumns = 0);
};

// Hands each row of an executed query to `each` as it is read, for a reader of many rows that
// keeps only what it makes of them; read as fromQuery reads.
void forEachRow(QSqlQuery &query, const std::function<void(QVariantList &&row)> &each);

// One row of a query being read, each value converted only when asked for: a reader of many
// rows that needs some columns only on some rows (an invoice's on its first item) converts
// no more than it uses. Valid only inside the call it is handed to.
class RowView {
public:
    // As the query's own value(column).
    QVariant value(int column) const;
    // As value(column).toDouble() and value(column).toInt().
    double toDouble(int column) const;
    int toInt(int column) const;
    // As value(column).isNull().
    bool isNull(int column) const;
    // As value(column).toString(), in UTF-8, without a value or a text made for a text the
    // engine holds as such; valid until the next row.
    QByteArrayView utf8(int column) const;

private:
    friend void forEachRowView(QSqlQuery &, const std::function<void(const RowView &)> &);
    friend void forEachCopiedRow(Database &, const QString &, const QVariantList &,
                                 const std::function<void(const RowView &)> &);
    RowView(QSqlQuery *query, void *statement) : query_(query), statement_(statement) {}
    explicit RowView(CopiedRow *copied) : query_(nullptr), statement_(nullptr), copied_(copied) {}
    QSqlQuery *query_;
    void *statement_; // SQLite's statement when read straight from it
    CopiedRow *copied_ = nullptr; // the line of a stream (copied_rows.h) when read from one
    mutable QByteArray made_; // utf8's text when it had to be made
};

// Hands each row of an executed query to `each`, as forEachRow does, without making a list of
// its values.
void forEachRowView(QSqlQuery &query, const std::function<void(const RowView &row)> &each);

// The index of a query's column, for readers of "SELECT *" rows; throws Error "Campo 'X' não
// encontrado." when the record has no such column.
int requireColumn(const QSqlRecord &record, const QString &name);

} // namespace tarvo::db
