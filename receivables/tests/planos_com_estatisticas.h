#pragma once

// The plans of a road that gathers the customers' statistics (TCLIENTES) where they were never
// gathered, before it joins the company's titles to them by the plain key: as the road leaves a
// database never analysed, then once everything is analysed. The road's ANALYZE is counted too:
// one on PostgreSQL, none on SQLite (which plans by the key without statistics).

#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/statement_plans.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvo::receivables::testing {

inline void ReportaPlanosComEstatisticas(db::Database &db,
                                         const std::vector<db::RecordedStatement> &comandos,
                                         const std::string &contexto)
{
    using tarvo::testing::ReportScans;
    using tarvo::testing::ScansOfBigTables;
    EXPECT_EQ(tarvo::testing::AnalyseStatements(comandos),
              db.engine() == db::Engine::Postgres ? 1 : 0)
        << contexto;
    const QStringList grandes{QStringLiteral("TCLIENTES")};
    ReportScans(ScansOfBigTables(db, comandos, grandes), contexto + ", as the road left it");
    db.exec(QStringLiteral("ANALYZE"));
    ReportScans(ScansOfBigTables(db, comandos, grandes), contexto + ", analysed");
}

} // namespace tarvo::receivables::testing
