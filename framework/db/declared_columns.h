#pragma once

// A result set whose routine declares its columns' kind, length and precision, as a stored
// procedure's result describes them: for writers that size a field by the column's declaration
// rather than by the values it holds (the point-of-sale "U" lines).

#include "framework/db/row_set.h"

#include <QList>
#include <QString>

#include <functional>
#include <initializer_list>

namespace tarvo::db {

enum class DeclaredKind {
    VarText,   // variable-length single-byte text (VARCHAR)
    FixedText, // fixed-length text (CHAR)
    WideText,  // wide text (NVARCHAR)
    Decimal,   // fixed point (NUMERIC(p,s))
    Integer,
    BigInteger,
    Float,
    DateTime,
    Boolean,
};

struct DeclaredColumn {
    QString name;
    DeclaredKind kind = DeclaredKind::VarText;
    int length = 0;    // texts
    int precision = 0; // decimals; 0 when not given
    int scale = 0;
};

struct DeclaredRowSet : RowSet {
    QList<DeclaredColumn> declared; // one per column, in the set's order

    // Reads every row of an executed query whose columns are `columns`, in that order; throws
    // Error naming the column when the query returns another list (a declaration out of step
    // with its statement).
    static DeclaredRowSet fromQuery(QSqlQuery &query, std::initializer_list<DeclaredColumn> columns);
};

// Each row of a declared set as it is read, with the set's columns (and no rows): for a writer
// that keeps only what it makes of a hundred thousand rows.
using DeclaredRowSink = std::function<void(const DeclaredRowSet &columns, QVariantList &&row)>;

// Checks the query's columns as fromQuery does, then hands each row to `each` as it is read;
// returns the set's columns, without rows.
DeclaredRowSet forEachDeclaredRow(QSqlQuery &query, std::initializer_list<DeclaredColumn> columns,
                                  const DeclaredRowSink &each);

// Shorthands for declarations.
inline DeclaredColumn varText(const char *name, int length)
{
    return {QString::fromLatin1(name), DeclaredKind::VarText, length, 0, 0};
}
inline DeclaredColumn fixedText(const char *name, int length)
{
    return {QString::fromLatin1(name), DeclaredKind::FixedText, length, 0, 0};
}
inline DeclaredColumn decimalColumn(const char *name, int precision, int scale)
{
    return {QString::fromLatin1(name), DeclaredKind::Decimal, 0, precision, scale};
}
inline DeclaredColumn integerColumn(const char *name)
{
    return {QString::fromLatin1(name), DeclaredKind::Integer, 0, 0, 0};
}

} // namespace tarvo::db
