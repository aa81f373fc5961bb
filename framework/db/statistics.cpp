#include "framework/db/statistics.h"

#include "framework/db/database.h"

namespace tarvo::db {

namespace {

// The rows SQLite reads of each index: enough for the planner, bounded on a large database.
constexpr int kSqliteAnalysisLimit = 1000;

void boundSqliteAnalysis(Database &db)
{
    if (db.engine() == Engine::Sqlite)
        db.exec(QStringLiteral("PRAGMA analysis_limit = %1").arg(kSqliteAnalysisLimit));
}

} // namespace

void updateStatistics(Database &db)
{
    boundSqliteAnalysis(db);
    db.exec(QStringLiteral("ANALYZE"));
}

void updateStatistics(Database &db, const QStringList &tables)
{
    boundSqliteAnalysis(db);
    for (const QString &table : tables)
        db.exec(QStringLiteral("ANALYZE %1").arg(table));
}

} // namespace tarvo::db
