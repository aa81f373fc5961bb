#pragma once

// Checks on the statements a test recorded (db::StatementRecorder): which of them read a whole
// big table in the engine's query plan, and which ran once per row where one statement would do.

#include "framework/db/statement_recorder.h"

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace tarvo::db {
class Database;
}

namespace tarvo::testing {

// Which plans of a statement the checks below ask for: its first run's, planned with its
// values, or that one and also the generic plan PostgreSQL keeps for a prepared statement after
// its fifth run on a connection, planned without them. Every check asks for both unless told
// First; TARVO_PLANOS_GENERICOS=1 in the environment asks for both even then, to survey the
// guards. SQLite keeps no generic plan.
enum class PlanRuns { First, AlsoGeneric };

struct PlanScan {
    QString sql;
    QString table;    // the big table read whole
    QString planLine; // the plan's line that reads it
};

// Asks the engine for the plan of each recorded statement that names one of the tables, with
// its first run's values bound, and returns the lines that read one of them whole.
//
// SQLite (EXPLAIN QUERY PLAN): a SCAN of it (with or without an index: a scan through an index
// still visits every row), a search through an automatic index (which the engine builds from
// the whole table on each run), or a search bounded only by the company and branch keys
// (COD_EMP, COD_DIV, COD_FIL: all the rows of a one-company database). A table is found by its
// name or by an alias the statement gives it.
//
// PostgreSQL (EXPLAIN, on the test's database as it is: a fresh one has no statistics, the
// state of a new company, a new installation or a database right after an import): a Seq Scan
// of it, an index scan with no index condition (the whole index in its order), or one whose
// condition bounds the index's leading columns by the company and branch keys only. The plan is
// asked as over tables of real size: each big table taken for a million rows, each row read
// priced as a page, in a transaction rolled back after (so the database keeps no statistics).
// A column without statistics that leads an index and holds each of its values once in the
// test's rows is planned as unique at that size, as ANALYZE would find it; one whose values
// repeat is planned as it stands.
// A big table without rows has no size to plan by: a statement naming one is reported too, and
// the test's fixture writes rows in the big tables its road reads. A read that only the generic
// plan has ends its plan line with ", generic plan".
//
// The top entry of an index is one read, not the company's rows: on PostgreSQL a Limit of one row
// right over an index scan with no filter, whose condition bounds the index's leading columns
// (one value each but the last): MAX or MIN of the column after them, ORDER BY the index's columns
// LIMIT 1. On SQLite the one search of such a statement, by the index's leading columns and
// nothing else in its WHERE, the next column MAX's or MIN's, or no temporary B-tree for the order.
// The same MAX planned as an aggregate over the company's entries is reported like them.
//
// Run it with the connection's recorder unset and no transaction of the road open.
std::vector<PlanScan> ScansOfBigTables(db::Database &db,
                                       const std::vector<db::RecordedStatement> &statements,
                                       const QStringList &bigTables,
                                       PlanRuns runs = PlanRuns::AlsoGeneric);
// The same over the large tables (framework/testing/large_tables.h).
std::vector<PlanScan> ScansOfBigTables(db::Database &db,
                                       const std::vector<db::RecordedStatement> &statements,
                                       PlanRuns runs = PlanRuns::AlsoGeneric);

// The plans of the same statements asked as the database stands when the program's schema was
// created and then filled without its statistics gathered (a new installation, a restore, a bulk
// import): the big tables as the schema left them, their indexes empty. Every read costs about
// alike there, so the planner may read a company's rows where a key would do; what it must
// not do is read them again for each row of another part of the plan (the inner side of a
// nested loop, a subplan), which grows with the square of the table. Returns those reads.
// SQLite plans without statistics already: there it is ScansOfBigTables.
std::vector<PlanScan> ScansPerRowWhenFresh(db::Database &db,
                                           const std::vector<db::RecordedStatement> &statements,
                                           const QStringList &bigTables,
                                           PlanRuns runs = PlanRuns::AlsoGeneric);
std::vector<PlanScan> ScansPerRowWhenFresh(db::Database &db,
                                           const std::vector<db::RecordedStatement> &statements,
                                           PlanRuns runs = PlanRuns::AlsoGeneric);

// The same, and also the reads of a big table through an index bounded by the company's keys
// alone that run once. Without statistics PostgreSQL takes a wide table for about a row a
// page, so a company of 50,000 products seems to hold a handful: it reads them all, through
// any index led by the company, rather than look up the few codes of an IN list by the key.
// A read of one row by a key ties, at real size, with the company's indexes whose keys repeat
// (a day's invoices, stored once per key and a level shallower): each unique index a plan reads
// one row by is dropped in turn (in the check's own transaction), then each index the new plan
// takes in its place that holds an entry a key too (the unique key's columns among its own, or
// walked by a key beyond the company's for one row), for a few rounds; a read of the company's
// rows through an index whose keys repeat, planned within a level's descent of the first plan,
// is reported with the indexes dropped. The chains start also from the other indexes of an entry
// a key, as ScansWhenFreshFromAnyKey below; TARVO_PLANOS_QUALQUER_CHAVE=0 in the environment
// starts them from the unique ones alone (where a check does not ask for the wider one).
std::vector<PlanScan> ScansWhenFresh(db::Database &db,
                                     const std::vector<db::RecordedStatement> &statements,
                                     const QStringList &bigTables,
                                     PlanRuns runs = PlanRuns::AlsoGeneric);
std::vector<PlanScan> ScansWhenFresh(db::Database &db,
                                     const std::vector<db::RecordedStatement> &statements,
                                     PlanRuns runs = PlanRuns::AlsoGeneric);

// The same, and also a sequential scan of one of the tables that runs once, asked also with the
// tables' rows counted from their pages: for the tables whose rows a road names by their keys.
// A real table of a few thousand pages never analysed seems to hold about as many rows, and a
// list of a few hundred keys then looks dearer than reading it whole, which the statement does
// for each slice of its list.
std::vector<PlanScan> WholeReadsWhenFresh(db::Database &db,
                                          const std::vector<db::RecordedStatement> &statements,
                                          const QStringList &bigTables,
                                          PlanRuns runs = PlanRuns::AlsoGeneric);

// The same, asked also with the tables' rows counted from their pages as the planner does
// itself. There a read of one row costs alike through any index led by the company, and the
// shallowest tree wins: one whose leading keys repeat (a day's titles, the unpaid instalments)
// is stored once per key and stays shallower than the key's own.
std::vector<PlanScan> ScansWhenFreshAtAnySize(db::Database &db,
                                              const std::vector<db::RecordedStatement> &statements,
                                              const QStringList &bigTables,
                                              PlanRuns runs = PlanRuns::AlsoGeneric);

// The same, and the key's depth checked also past each index other than a unique one that a
// plan reads one row by a key beyond the company's, when it holds an entry a key: no predicate,
// and each entry once among the test's rows (a code numbered over the whole table, the order
// alone). At real size it is as deep as a unique key's and ties the same way with the
// company's shallower indexes. A partial index, holding a share of the rows, is never one.
// The checks above do the same unless TARVO_PLANOS_QUALQUER_CHAVE=0; this one does it always.
std::vector<PlanScan>
ScansWhenFreshFromAnyKey(db::Database &db, const std::vector<db::RecordedStatement> &statements,
                         const QStringList &bigTables, PlanRuns runs = PlanRuns::AlsoGeneric);

// The plans of the same statements asked as the database stands right after a restore
// (pg_restore, or a bulk load followed by CREATE INDEX): each big table's size known (a million
// rows over the pages it has, as CREATE INDEX counts them) and no column statistics at all.
// Between never analysed and analysed: the planner knows a company holds many rows, but takes
// an equality on a column for 1 row in 200 of the table unless a unique index of that column
// alone says otherwise (no column is held unique from the test's rows, as ScansOfBigTables
// does), so a join by a code whose own index is not unique may read the table whole once rather
// than look each row up. Reports the reads ScansOfBigTables reports. SQLite has no such state:
// there it is ScansOfBigTables. TARVO_PLANOS_RESTAURADOS=1 in the environment has every fresh
// check above ask for these plans too, their lines ending in ", as restored": a survey.
std::vector<PlanScan> ScansWhenRestored(db::Database &db,
                                        const std::vector<db::RecordedStatement> &statements,
                                        const QStringList &bigTables,
                                        PlanRuns runs = PlanRuns::AlsoGeneric);
std::vector<PlanScan> ScansWhenRestored(db::Database &db,
                                        const std::vector<db::RecordedStatement> &statements,
                                        PlanRuns runs = PlanRuns::AlsoGeneric);

// The statements that read or change rows (not the plain INSERT ... VALUES of one row) and
// ran at least `rows` times: the work of a loop that one statement could do for every row.
std::vector<db::RecordedStatement>
StatementsRunPerRow(const std::vector<db::RecordedStatement> &statements, int rows);

// ReportScans of ScansWhenFreshAtAnySize, then of ScansOfBigTables once the database's
// statistics are gathered: the road's reads go by their keys never analysed and analysed, in
// the first run's plan and the reused one. The contexts end in ", never analysed" and
// ", analysed". It leaves the database analysed.
void ReportScansFreshThenAnalysed(db::Database &db,
                                  const std::vector<db::RecordedStatement> &statements,
                                  const QStringList &bigTables, const std::string &context);

// ReportScansFreshThenAnalysed with ScansWhenRestored between: the contexts end in
// ", never analysed", ", as restored" and ", analysed". It leaves the database analysed.
void ReportScansFreshRestoredThenAnalysed(db::Database &db,
                                          const std::vector<db::RecordedStatement> &statements,
                                          const QStringList &bigTables,
                                          const std::string &context);

// How many of the statements gather statistics (ANALYZE): a road that gathers what a database
// never analysed lacks does it once, and a second run finds nothing to gather.
int AnalyseStatements(const std::vector<db::RecordedStatement> &statements);

// The statement shortened to one line, for a failure report.
QString OneLine(const QString &sql, int width = 240);

// A test failure for each read, as the plan guards report them: "reads TABLE whole (plan
// line)" and the statement on one line, after "`context`: " when one is given.
void ReportScans(const std::vector<PlanScan> &scans, const std::string &context = {});

} // namespace tarvo::testing
