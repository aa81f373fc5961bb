#pragma once

// How a statement reads the highest value of an index that no key bounds: a number kept over
// every company, the column of a partial index.

#include <QString>

namespace tarvo::db {

class Database;

// The statement of the highest `column` of `fromWhere` ("T WHERE …": the table and the terms
// of the index's own predicate, written as the index writes them). SQLite: MAX, planned as one
// seek at the index's end. PostgreSQL: the top row in the column's descending order, since
// without statistics an index made on the empty table seems to hold a row or two and MAX is
// planned as an aggregate of all its entries. Nothing found reads as 0 on both (a null there,
// no row here).
QString highestEntrySql(const Database &db, const QString &column, const QString &fromWhere);

} // namespace tarvo::db
