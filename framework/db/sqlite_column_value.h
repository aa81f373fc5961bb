#pragma once

// A value of SQLite's statement as Qt's SQLite driver makes it, for the db layer's readers of
// the engine's own statements.

#include <QVariant>

struct sqlite3_stmt;

namespace tarvo::db {

// A null reads as a null text, an integer as a qlonglong, a real as a double, a text as the
// engine holds it (UTF-8), bytes as a QByteArray.
QVariant sqliteColumnValue(sqlite3_stmt *statement, int column);

// A null as sqliteColumnValue reads it: a null text.
QVariant sqliteNullValue();

} // namespace tarvo::db
