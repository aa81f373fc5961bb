#pragma once

// Databases created by earlier versions declare every text column with a collation
// (COLLATE PTBR on SQLite, COLLATE "und-x-icu" on PostgreSQL). SQLite tools without the
// program's collation cannot filter such a file, so bringing the database up to date drops
// those declarations: SQLite cannot alter a column's collation, so each such table is rebuilt
// with its rows, indexes and triggers; PostgreSQL alters the columns in place.

namespace tarvo::db {

class Database;

// Inside the caller's transaction, before the views over the tables are created again.
// Does nothing on a database whose columns declare no such collation.
void dropLegacyColumnCollations(Database &db);

} // namespace tarvo::db
