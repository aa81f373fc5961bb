#pragma once

// How a statement names a company column so that the engine's planner takes the index the
// statement means: one that no index may be led by. (A read of a company's top entry of its
// key bounds the column in framework/db/highest_entry.h.)

#include <QString>

namespace tarvo::db {

class Database;

// `column` as an expression on PostgreSQL ("COD_FIL + 0"), as it is on SQLite. Never analysed,
// PostgreSQL takes a small company's or branch's rows for as few as one product's and may read
// them through an index led by that column where the statement names the product's key; as an
// expression the column leads no index, and the key is left. SQLite plans by the columns an
// index matches, so the plain column keeps it in the key's range (and as an expression it would
// be checked on each row instead).
QString columnLeadingNoIndex(const Database &db, const QString &column);

} // namespace tarvo::db
