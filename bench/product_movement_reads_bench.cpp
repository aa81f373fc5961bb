// The readers of one product's movements, each over a sample of 100 products of a company of
// 2,000 products with 20 movements a year in each of two branches (80,000 rows), against one
// plain bound select of each product's rows by the key in the same run (targets: the two reads
// under 4; the two that write, a transaction committed for each product, under 20):
// - BaselineKeyRead: every movement of the product, both branches;
// - MovementQuery: SP_ERP_CONSMOVIMENTACAOESTOQUE, branch 1, the year;
// - MovementsSinceClosing: SP_ERP_CONSMOVIM_ESTQ_ANALIT_ULTFECHTO, branch 1, no closing yet;
// - MinMaxExits: PRC_ERP_ATUALIZA_ESTOQUES_MIN_MAX, branch 1, the year;
// - DatedBackCount: SP_ERP_ALTCE_PRODUTO_ESTOQUE, a count in branch 1 dated back to June;
// - FiscalAverageCostMonth: SP_ERP_PROCESSACUSTOMEDIOPRODUTOS, branch 1, June, no closing of May
//   (the opening read from the history), also a writer (target under 20);
// - BranchAverageCostClosing: SP_ERP_PERCORREPROD_CUSTOMEDIOEST, branch 1, June, once for all
//   2,000 products of the branch (its last cost read for each of them: target under 100).
// A reader that goes through the branch's rows instead of the product's reads 40,000 of them
// for each product. On SQLite, or on PostgreSQL when TARVO_TEST_ENGINE=postgres (as
// tools/with-postgres sets it); TARVO_BENCH_SEM_ESTATISTICAS=1 leaves the database never
// analysed.

#include "bench/ratio_reporter.h"
#include "bench/smoke.h"
#include "bench/statistics.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "purchasing/atualizacao_estoque_min_max.h"
#include "purchasing/purchasing_schema.h"
#include "stock/average_cost_closing.h"
#include "stock/movement_query.h"
#include "stock/movements_since_closing.h"
#include "stock/stock_balance_routines.h"
#include "stock/stock_routines.h"
#include "stock/stock_schema.h"

#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace tarvo;
using namespace Qt::StringLiterals;

namespace {

const int productCount = tarvo::bench::smokeOr(2000, 20);
// Must not exceed productCount, or sample would return the same product more than once.
const int sampleCount = tarvo::bench::smokeOr(100, 2);
// Movements per product and branch. The seeding, the branch row's next number and the row checks
// of the readers all depend on it.
constexpr int movementsPerBranch = 20;
// The seeded dates stay inside this year of 365 days, so a reader given both limits must find all
// the movements.
const QDate inicio(2025, 1, 1);
const QDate fim(2025, 12, 31);

// Creates and seeds the database on the first call, and all benchmarks then share it. What a
// writing benchmark changes is therefore seen by those that run after it.
testing::TestDatabase &database()
{
    static std::unique_ptr<testing::TestDatabase> t = [] {
        auto made = std::make_unique<testing::TestDatabase>(
            std::initializer_list<void (*)()>{app::registerAppSchema,
                                              invoicing::registerInvoicingSchema,
                                              stock::registerStockSchema,
                                              purchasing::registerPurchasingSchema});
        db::Database &db = made->db();
        // All 80,000 movements of a full run go in under one transaction, as a commit per row
        // would make the seeding very slow.
        db::Transaction tx(db);
        db.exec(QStringLiteral("INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES"
                               " (1, 1, 'MATRIZ'), (1, 2, 'FILIAL')"));
        QSqlQuery product = db.prepare(QStringLiteral(
            "INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, PROD_MESTRE) VALUES"
            " (1, ?, ?, 'UN', 0)"));
        QSqlQuery movement = db.prepare(QStringLiteral(
            "INSERT INTO CE_MOVIMENTO_ESTOQUE (COD_EMP, COD_PROD, COD_FIL, SEQ_MOVIMENTO,"
            " DT_MOVIMENTO, DT_LANCAMENTO, TIPO_MOVTO, TIPO_BAIXA, QTD_MOVTO, QTD_FISICO,"
            " QTD_FISCAL) VALUES (1, ?, ?, ?, ?, ?, ?, '2', ?, ?, ?)"));
        // The branch row holds the product's next movement number there.
        QSqlQuery branchRow = db.prepare(QStringLiteral(
            "INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL,"
            " QTD_EMPENHO, SEQ_MOVIMENTO) VALUES (1, ?, ?, 0, 0, 0, ?)"));
        for (int p = 1; p <= productCount; ++p) {
            db.execPrepared(product, {p, QStringLiteral("PRODUTO %1").arg(p)});
            for (int branch : {1, 2}) {
                // With movements numbered 1 to 20 below, the next number is 21. A lower value here
                // would point at a number already taken.
                db.execPrepared(branchRow, {branch, p, movementsPerBranch + 1});
                for (int m = 0; m < movementsPerBranch; ++m) {
                    // Puts a product's movements 18 days apart, starting at a day that depends on
                    // its code, and wraps at the year's end. Product 1 runs from 8 January to 16
                    // December. Product 10 has its 17th movement on 25 December and its 18th on 12
                    // January, so movement numbers do not always follow the dates.
                    const QDateTime when(inicio.addDays((p * 7 + m * 18) % 365), QTime(9, 0));
                    // Even steps are entries and odd ones exits, ten of each per branch.
                    const bool exit = m % 2 == 1;
                    // Entries bring 2 to 6 units and exits take 1, so a branch ends the year with
                    // stock. Product 3: ten entries of 5 less ten exits of 1 leave 40.
                    const double qty = exit ? 1 : 2 + p % 5;
                    // The moved quantity is written without sign, with the direction in the type;
                    // the physical and fiscal quantities carry the sign, negative for an exit.
                    db.execPrepared(movement, {p, branch, m + 1, when, when,
                                               QString::fromLatin1(exit ? "S" : "E"), qty,
                                               exit ? -qty : qty, exit ? -qty : qty});
                }
            }
        }
        tx.commit();
        // Has to follow the commit, so that the planner's figures reflect the loaded tables.
        if (db.engine() == db::Engine::Postgres)
            tarvo::bench::analisa(db, QStringLiteral("ANALYZE"));
        return made;
    }();
    return *t;
}

// The sample's products, spread over the catalogue.
QList<int> sample()
{
    QList<int> products;
    // Multiplies before dividing, which keeps the steps even: 2,000 products and 100 samples give
    // 1, 21, 41 and so on up to 1981. Dividing i by sampleCount first would give 0 each time and
    // always select product 1.
    for (int i = 0; i < sampleCount; ++i)
        products << 1 + i * productCount / sampleCount;
    return products;
}

// One pass reads the whole sample, 100 products of 40 rows or 4,000 rows in a full run. The
// per-product routines below go through the same list, so their ratios compare equal work.
void BaselineKeyRead(benchmark::State &state)
{
    db::Database &db = database().db();
    const QList<int> products = sample();
    for (auto _ : state)
        for (int p : products) {
            QSqlQuery q = db.exec(QStringLiteral("SELECT DT_MOVIMENTO, QTD_FISICO, QTD_FISCAL,"
                                                 " CUSTO_PRODUTO, HISTORICO FROM"
                                                 " CE_MOVIMENTO_ESTOQUE WHERE COD_EMP = ? AND"
                                                 " COD_PROD = ?"),
                                  {1, p});
            int rows = 0;
            // Steps through to the last row so that fetching is part of the time, not just
            // starting the select.
            while (q.next())
                ++rows;
            // Both branches count here, hence the factor 2. It is a minimum, so further movements
            // of the product do not fail the run.
            if (rows < 2 * movementsPerBranch)
                state.SkipWithError("a product without its movements");
        }
}

// Asks for one branch, so it should return half of the rows the baseline reads for the same
// product.
void MovementQuery(benchmark::State &state)
{
    db::Database &db = database().db();
    const QList<int> products = sample();
    for (auto _ : state)
        for (int p : products) {
            const auto r =
                stock::SP_ERP_CONSMOVIMENTACAOESTOQUE(db, {.PCOD_EMP = 1,
                                                           .PCOD_DIV = 1,
                                                           .PCOD_PROD = QString::number(p),
                                                           .PDT_INICIAL = inicio,
                                                           .PDT_FINAL = fim});
            // An exact test: 40 rows would mean that the other branch leaked in, and fewer than 20
            // that part of the year was lost. It relies on running before the benchmarks that
            // write.
            if (r.rows.size() != movementsPerBranch)
                state.SkipWithError("not the branch's movements of the product");
        }
}

void MovementsSinceClosing(benchmark::State &state)
{
    db::Database &db = database().db();
    const QList<int> products = sample();
    for (auto _ : state)
        for (int p : products) {
            const auto r = stock::SP_ERP_CONSMOVIM_ESTQ_ANALIT_ULTFECHTO(db, {1, 1, p, 0});
            // A minimum rather than an exact count, so extra movements in the branch are accepted.
            if (r.rows.size() < movementsPerBranch)
                state.SkipWithError("not the branch's movements of the product");
        }
}

// The call is timed for its effect and no result is checked. Later passes recalculate products
// that the first one already updated.
void MinMaxExits(benchmark::State &state)
{
    db::Database &db = database().db();
    const QList<int> products = sample();
    for (auto _ : state)
        for (int p : products)
            purchasing::PRC_ERP_ATUALIZA_ESTOQUES_MIN_MAX(db, {.PCOD_EMP = 1,
                                                               .PCOD_DIV = 1,
                                                               .PCOD_PROD = p,
                                                               .PPROC_EST_MIN = u"S"_s,
                                                               .PPROC_EST_MAX = u"S"_s,
                                                               .PDIAS_EST_MIN = 10,
                                                               .PDIAS_EST_MAX = 20,
                                                               .PDT_INI = inicio,
                                                               .PDT_FIM = fim,
                                                               .PZERA_EST = u"S"_s,
                                                               .PTRUNC_VAL = u"N"_s});
}

// The date lies in the middle of the seeded year, so there are movements after it: product 1 has
// ten up to 30 June and ten later. The passes repeat the same count on the data the previous pass
// left.
void DatedBackCount(benchmark::State &state)
{
    db::Database &db = database().db();
    const QList<int> products = sample();
    for (auto _ : state)
        for (int p : products)
            stock::SP_ERP_ALTCE_PRODUTO_ESTOQUE(db, {.PCOD_EMP = 1,
                                                     .PCOD_FIL = 1,
                                                     .PCOD_PROD = p,
                                                     .PTIPO_MOVTO = u"F"_s,
                                                     .PQTD_MOVTO = 50,
                                                     .PTIPO_BAIXA = u"2"_s,
                                                     .PDATA_MOVIMENTO = QDate(2025, 6, 30),
                                                     .PLANC_RETROATIVO = u"S"_s});
}

// June always has something to process: movements 18 days apart, or 23 where the year wraps, leave
// one or two in its 30 days. Product 1 has an entry on 1 June and an exit on 19 June.
void FiscalAverageCostMonth(benchmark::State &state)
{
    db::Database &db = database().db();
    const QList<int> products = sample();
    for (auto _ : state)
        for (int p : products) {
            const auto r = stock::SP_ERP_PROCESSACUSTOMEDIOPRODUTOS(
                db, {.PCOD_EMP = 1,
                     .PCOD_FIL = 1,
                     .PCOD_PROD = p,
                     .PMESANOULTFECHTO = u"05/2025"_s,
                     .PDT_INICIAL = QDate(2025, 6, 1),
                     .PDT_FINAL = QDate(2025, 6, 30),
                     .PMESANOFECHTOATUAL = u"06/2025"_s});
            // The routine reports failure through a message, so an empty one is the sign that the
            // month was processed.
            if (!r.PMSG_ERRO.isEmpty())
                state.SkipWithError(qPrintable(r.PMSG_ERRO));
        }
}

// Makes one call per pass for the whole branch instead of one per sampled product. In a full run
// that is 2,000 products against the baseline's 100, so a ratio of 100 amounts to about 5 for each
// product.
void BranchAverageCostClosing(benchmark::State &state)
{
    db::Database &db = database().db();
    for (auto _ : state)
        stock::SP_ERP_PERCORREPROD_CUSTOMEDIOEST(db, {.PCOD_EMP = 1,
                                                      .PCOD_FIL = 1,
                                                      .PMESANOULTFECHTO = u"05/2025"_s,
                                                      .PDT_INICIAL = QDate(2025, 6, 1),
                                                      .PDT_FINAL = QDate(2025, 6, 30),
                                                      .PMESANOFECHTOATUAL = u"06/2025"_s});
}

// One fixed number of passes for all the benchmarks. It also limits how often the writing ones
// change the shared data.
const auto iterations = tarvo::bench::smokeOr<benchmark::IterationCount>(3, 1);
// Registration order is the order of running by default. The baseline and the two pure readers
// come first, so they see the data as seeded; a writer placed above MovementQuery could upset its
// exact row count.
BENCHMARK(BaselineKeyRead)->Unit(benchmark::kMillisecond)->Iterations(iterations)->UseRealTime();
BENCHMARK(MovementQuery)->Unit(benchmark::kMillisecond)->Iterations(iterations)->UseRealTime();
BENCHMARK(MovementsSinceClosing)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(iterations)
    ->UseRealTime();
// From here on the benchmarks write to the shared database.
BENCHMARK(MinMaxExits)->Unit(benchmark::kMillisecond)->Iterations(iterations)->UseRealTime();
BENCHMARK(DatedBackCount)->Unit(benchmark::kMillisecond)->Iterations(iterations)->UseRealTime();
BENCHMARK(FiscalAverageCostMonth)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(iterations)
    ->UseRealTime();
BENCHMARK(BranchAverageCostClosing)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(iterations)
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    // Forces the database to be built and seeded now, outside the measured times.
    std::printf("%s, %d products, %d of them read\n", qPrintable(database().db().dialect().name()),
                productCount, sampleCount);
    tarvo::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // These names must match the registered functions letter by letter. A new benchmark needs an
    // entry here as well to have its ratio printed.
    for (const char *routine :
         {"MovementQuery", "MovementsSinceClosing", "MinMaxExits", "DatedBackCount",
          "FiscalAverageCostMonth", "BranchAverageCostClosing"})
        reporter.printRatio(routine, "BaselineKeyRead");
    return reporter.exitCode();
}
