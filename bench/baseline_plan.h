#pragma once

// A baseline's statement under the plan guard. A ratio means something only while the baseline
// is planned as its competent author meant it: on a PostgreSQL database never analysed a join
// whose inner side reads a big table again for each outer row costs the square of the table,
// and the figure the routine is held to comes out tens of times too low. Each bench asks it of
// its own baseline before it measures and stops on a failure, so its smoke run among the tests
// fails when a baseline starts to plan so.

#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/statement_plans.h"

#include <QStringList>

#include <cstdio>
#include <functional>

namespace tarvo::bench {

// Runs `baseline` once with its statements recorded and plans them as over a database never
// analysed (framework/testing/statement_plans.h), `bigTables` as the big ones. True on SQLite,
// or when no read of them runs again for each row of another; else prints each such read.
inline bool baselineReadsEachRowOnce(db::Database &db, const std::function<void()> &baseline,
                                     const QStringList &bigTables)
{
    if (db.engine() != db::Engine::Postgres)
        return true;
    db::StatementRecorder recorder;
    db.setStatementRecorder(&recorder);
    baseline();
    db.setStatementRecorder(nullptr);
    const std::vector<testing::PlanScan> scans =
        testing::ScansPerRowWhenFresh(db, recorder.statements(), bigTables);
    for (const testing::PlanScan &s : scans)
        std::fprintf(stderr, "baseline reads %s for each row (%s)\n  %s\n", qPrintable(s.table),
                     qPrintable(s.planLine), qPrintable(testing::OneLine(s.sql)));
    return scans.empty();
}

} // namespace tarvo::bench
