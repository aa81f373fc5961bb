#pragma once

// How a statement reads the top entry of an index: a number kept over every company, the
// column of a partial index, a company's highest key.

#include <QString>
#include <QVariantList>

#include <optional>

namespace tarvo::db {

class Database;

// The highest `column` of `table` among the rows where `terms` holds (a partial index's own
// predicate, written as the index writes it; empty for none), of one company when `company` is
// given: then the index read (the key, or a partial index) leads with COD_EMP before `column`.
struct HighestEntry {
    QString column;
    QString table;
    QString terms = {};
    std::optional<int> company = {};
};

// The statement and its values. Nothing found reads as a null on both engines (MAX's null on
// SQLite, no row on PostgreSQL).
struct HighestEntryRead {
    QString sql;
    QVariantList values;
};

// SQLite: MAX, planned as one seek at the end of the index or of the company's range in it.
// PostgreSQL: the top row in the index's descending order, since without statistics an index
// made on the empty table seems to hold a row or two and MAX is planned as an aggregate of all
// its entries, or of every entry of another index led by the company. There the company is a
// range from itself to itself: an equality on it is taken for a constant and the column
// dropped from the order, so that an index of the number alone gives that order too, and,
// analysed, the reused plan walks such an index down from its top past every higher number of
// the other companies (all of them, for a company with none). As a range the column stays in
// the order, which only the index led by it gives, and bounds that index at both ends.
HighestEntryRead highestEntry(const Database &db, const HighestEntry &read);

} // namespace tarvo::db
