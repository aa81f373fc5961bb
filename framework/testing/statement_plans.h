#pragma once

// Checks on the statements a test recorded (db::StatementRecorder): which of them read a whole
// big table in SQLite's query plan, and which ran once per row where one statement would do.

#include "framework/db/statement_recorder.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace tarvo::db {
class Database;
}

namespace tarvo::testing {

struct PlanScan {
    QString sql;
    QString table;    // the big table read whole
    QString planLine; // the plan's line that reads it
};

// Runs SQLite's EXPLAIN QUERY PLAN of each recorded statement that names one of the tables,
// with its first run's values bound, and returns the lines that read one of them whole: a SCAN
// of it (with or without an index: a scan through an index still visits every row), a search
// through an automatic index (which the engine builds from the whole table on each run), or a
// search bounded only by the company and branch keys (COD_EMP, COD_DIV, COD_FIL: all the rows
// of a one-company database). A table is found by its name or by an alias the statement gives
// it. SQLite only; run it with the connection's recorder unset.
std::vector<PlanScan> ScansOfBigTables(db::Database &db,
                                       const std::vector<db::RecordedStatement> &statements,
                                       const QStringList &bigTables);

// The statements that read or change rows (not the plain INSERT ... VALUES of one row) and
// ran at least `rows` times: the work of a loop that one statement could do for every row.
std::vector<db::RecordedStatement>
StatementsRunPerRow(const std::vector<db::RecordedStatement> &statements, int rows);

// The statement shortened to one line, for a failure report.
QString OneLine(const QString &sql, int width = 240);

} // namespace tarvo::testing
