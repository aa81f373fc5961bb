#pragma once

// How a statement names a company column so that the engine's planner takes the index the
// statement means: one that no index may be led by, or one that bounds a read of the company's
// top entry of its key.

#include <QString>
#include <QVariantList>

namespace tarvo::db {

class Database;

// `column` as an expression on PostgreSQL ("COD_FIL + 0"), as it is on SQLite. Never analysed,
// PostgreSQL takes a small company's or branch's rows for as few as one product's and may read
// them through an index led by that column where the statement names the product's key; as an
// expression the column leads no index, and the key is left. SQLite plans by the columns an
// index matches, so the plain column keeps it in the key's range (and as an expression it would
// be checked on each row instead).
QString columnLeadingNoIndex(const Database &db, const QString &column);

// The condition on the company's column of a read of its top entry of the key ("SELECT ...
// WHERE <sql> ORDER BY COD_EMP DESC, COD_PED DESC LIMIT 1"), and its values. PostgreSQL takes
// an equality on the company for a constant and drops the column from the order, so that an
// index of the number alone gives that order too; analysed, its reused plan walks such an index
// down from the top, past every higher number of the other companies, or all of them for a
// company with none. As a range from the company to itself the column stays in the order, which
// only the key gives, and bounds the key at both ends. SQLite plans the equality on the key.
struct CompanyBound {
    QString sql;
    QVariantList values;
};
CompanyBound companyOfTopEntry(const Database &db, const QString &column, int company);

} // namespace tarvo::db
