#pragma once

// A database file opened with the plain SQLite library, as the sqlite3 shell or any other tool
// opens it: none of the program's functions or collations installed.

#include <QString>

namespace tarvo::testing {

// The first column of the first row of `sql` as text; on failure the library's message after
// "erro: ", so that a failed expectation shows it.
QString plainSqliteScalar(const QString &file, const QString &sql);

} // namespace tarvo::testing
