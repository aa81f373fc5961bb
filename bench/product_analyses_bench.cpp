// The product analyses centre's routine for 20,000 active products of a company, each with one
// branch row, against one plain bound select of the same product rows in the same run (target:
// under 4):
// - BaselinePlainSelect: the company's products, every column, in code order;
// - AnalysisRoutine: PRC_ERP_ANALISE_PRODUTOS, active products, no optional group;
// - AnalysisRoutineBranches: the same with the branch data (one row per branch row).
// On SQLite, or on PostgreSQL when TARVO_TEST_ENGINE=postgres and the PG* variables name a
// server (as tools/with-postgres sets them).

#include "bench/ratio_reporter.h"
#include "bench/smoke.h"
#include "bench/statistics.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "pricing/pricing_schema.h"
#include "purchasing/analise_produtos_dados.h"
#include "purchasing/purchasing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

using namespace tarvo;
using namespace tarvo::purchasing;

namespace {

// Both the number of products seeded and the number of rows check expects, so the two cannot drift
// apart.
const int productCount = tarvo::bench::smokeOr(20000, 100);

// Builds and fills the database on the first call and returns the same one afterwards. main makes
// that first call, so the seeding stays out of the measured loops.
testing::TestDatabase &database()
{
    static std::unique_ptr<testing::TestDatabase> t = [] {
        // The list's type is written out because make_unique cannot deduce it from bare braces.
        auto made = std::make_unique<testing::TestDatabase>(std::initializer_list<void (*)()>{
            app::registerAppSchema, commercial::registerCommercialSchema,
            stock::registerStockSchema, inventory::registerInventorySchema,
            pricing::registerPricingSchema, sales::registerSalesSchema,
            purchasing::registerPurchasingSchema});
        db::Database &db = made->db();
        // One transaction spans the 40,000 inserts of a full run; a commit for each row would
        // dominate the seeding.
        db::Transaction tx(db);
        QSqlQuery product = db.prepare(QStringLiteral(
            "INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, CLASSE, FABRICANTE,"
            " COD_SET, INC_ICM, VR_COMPRA) VALUES (1, ?, ?, 'UN', ?, ?, 1, 'S', 2)"));
        QSqlQuery branch = db.prepare(QStringLiteral(
            "INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_PROD, COD_FIL) VALUES (1, ?, 1)"));
        for (int p = 1; p <= productCount; ++p) {
            // Spreads the products over 20 classes and 30 manufacturers: product 45 gets class 1 +
            // 5 = 6 and manufacturer 1 + 15 = 16.
            db.execPrepared(product, {p, QStringLiteral("PRODUTO %1").arg(p), 1 + p % 20,
                                      1 + p % 30});
            // Exactly one branch row per product. AnalysisRoutineBranches returns a line per
            // branch row, so a second branch here would double its count and fail check.
            db.execPrepared(branch, {p});
        }
        tx.commit();
        // Comes after the commit so that the statistics describe the full tables.
        if (db.engine() == db::Engine::Postgres)
            tarvo::bench::analisa(db, QStringLiteral("ANALYZE"));
        return made;
    }();
    return *t;
}

// Fails the run when a read does not return one row per product, so that a fast but incomplete
// result is not taken for a good time.
void check(benchmark::State &state, qsizetype rows)
{
    if (rows != productCount) {
        // Static, so the pointer handed to SkipWithError still points to live text after check
        // returns.
        static std::string message;
        message = "expected one row per product, got " + std::to_string(rows);
        state.SkipWithError(message.c_str());
    }
}

void BaselinePlainSelect(benchmark::State &state)
{
    // Fetched before the loop: a first call inside it would time the seeding.
    db::Database &db = database().db();
    for (auto _ : state) {
        QSqlQuery p = db.exec(
            QStringLiteral("SELECT * FROM CE_PRODUTOS WHERE COD_EMP = ? ORDER BY COD_PROD"), {1});
        // Copies the whole result into memory. Merely running the select could leave rows
        // unfetched and make the baseline too cheap to compare with the routine.
        check(state, db::RowSet::fromQuery(p).size());
    }
    state.counters["products"] = productCount;
}

void AnalysisRoutine(benchmark::State &state)
{
    db::Database &db = database().db();
    const FiltrosAnaliseProdutos f;
    // The result is a temporary, so releasing its rows is timed along with producing them.
    for (auto _ : state)
        check(state, ExecutaAnaliseProdutos(db, 1, f).size());
    state.counters["products"] = productCount;
}

void AnalysisRoutineBranches(benchmark::State &state)
{
    db::Database &db = database().db();
    FiltrosAnaliseProdutos f;
    // The one difference from AnalysisRoutine, so the gap between the two figures is the cost of
    // the branch data.
    f.dadosFilial = true;
    for (auto _ : state)
        check(state, ExecutaAnaliseProdutos(db, 1, f).size());
    state.counters["products"] = productCount;
}

// The same settings on all three keep the ratios comparable. Wall-clock time is used because
// PostgreSQL works in a server process, whose effort this process's CPU time would not show.
BENCHMARK(BaselinePlainSelect)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tarvo::bench::smokeOr<benchmark::IterationCount>(3, 1))
    ->UseRealTime();
BENCHMARK(AnalysisRoutine)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tarvo::bench::smokeOr<benchmark::IterationCount>(3, 1))
    ->UseRealTime();
BENCHMARK(AnalysisRoutineBranches)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tarvo::bench::smokeOr<benchmark::IterationCount>(3, 1))
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    // Asking for the engine's name also creates and seeds the database, ahead of the first
    // benchmark.
    std::printf("%s, %d products\n", qPrintable(database().db().dialect().name()), productCount);
    tarvo::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The names are looked up as text and must equal the function names registered with BENCHMARK;
    // renaming a function means changing it here too.
    reporter.printRatio("AnalysisRoutine", "BaselinePlainSelect");
    reporter.printRatio("AnalysisRoutineBranches", "BaselinePlainSelect");
    return reporter.exitCode();
}
