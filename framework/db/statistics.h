#pragma once

// The planner's statistics, kept by the program: neither engine gathers them on its own soon
// enough (SQLite never does; PostgreSQL's background analysis waits for enough changed rows), and
// a plan made without them may read a whole table. They are gathered after a schema is created
// or brought up to date, after the demo company is written and after a bulk load or import; a
// SQLite connection gathers at its close those its queries found missing or stale. A table
// without rows at that moment is left without: analysed empty, it would be planned as empty,
// read whole, once it fills. On PostgreSQL so is a table of fewer than ten rows: analysed, its
// company would look as selective as its key.

#include <QStringList>

namespace tarvo::db {

class Database;

// The rows SQLite reads of each index when it gathers: enough for the planner, bounded on a
// large database.
inline constexpr int kSqliteAnalysisLimit = 1000;

// ANALYZE of every table of the database that holds rows (SQLite: a bounded read of each
// index, so that a large database does not take long).
void updateStatistics(Database &db);
// ANALYZE of those of the given tables that hold rows, after a load that wrote these; a name
// that is not a plain table name is refused.
void updateStatistics(Database &db, const QStringList &tables);

// PostgreSQL: ANALYZE of those of the given tables that hold rows and were never analysed (a
// catalogue typed in by hand, never loaded), and again of those analysed over fewer than ten
// rows that have grown past the pages they had then (a table a long run fills from its first
// rows). Planned without statistics, such a table is taken for a few rows, and every index it
// has led by the company ties with its primary key: the server may take one of them and read
// all the company's rows to find one by its key. SQLite plans by the key without statistics:
// nothing is done. Run it outside a transaction: ANALYZE holds its table's lock to the end of
// the one it runs in. A table found analysed over ten rows or more is never analysed here again,
// so the connection does not ask of it again (Database::settledTables) until a new session or a
// change of the schema: a road that calls this on every run asks nothing once all its tables
// are so.
void gatherMissingStatistics(Database &db, const QStringList &tables);

} // namespace tarvo::db
