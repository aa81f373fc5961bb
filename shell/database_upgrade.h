#pragma once

namespace tarvo::db {
class Database;
}

namespace tarvo::shell {

// Registers every area's schema and, when the database's stored schema version differs from
// the program's, creates what is missing and seeds the reference rows, in one transaction.
// A database already up to date is only read. Returns whether anything was changed.
bool bringDatabaseUpToDate(db::Database &db);

} // namespace tarvo::shell
