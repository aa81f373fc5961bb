#pragma once

// SQLite's memory as the db layer gives it to the engine. Internal to the db layer.

namespace tarvo::db {

// Has SQLite take its memory from malloc with the blocks of its in-memory journals kept for
// reuse (see sqlite_memory.cpp). Takes effect only before SQLite first starts in the process,
// as every sqlite3_config does.
void keepSqliteJournalBlocks();

} // namespace tarvo::db
