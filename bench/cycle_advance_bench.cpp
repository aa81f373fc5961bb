// Advancing the first counting cycle of a detailed total inventory of 5,000 products: 2,500
// are items the counting application counted (their counts agree with the stock and are
// taken), 2,500 have stock but are no items yet (they become items and are counted 0 by the
// advancing user). Against the baseline of 5,000 plain bound inserts of cycle-count rows in
// one transaction, measured in the same run (target: under 5 times). On SQLite, or on
// PostgreSQL when TARVO_TEST_ENGINE=postgres and the PG* variables name a server (as
// tools/with-postgres sets them).

#include "bench/ratio_reporter.h"
#include "bench/smoke.h"
#include "bench/statistics.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "stock/conferencia_inventario.h"
#include "stock/stock_schema.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

using namespace tarvo;

namespace {

// The benchmarks share one database, in which the products and balances are seeded once and stay
// as they are, while the inventory rows are rebuilt or cleared between runs. Each benchmark
// removes the count rows left before it, so none relies on the state another leaves behind.
// AdvanceCycle needs a fresh inventory for every iteration, ItemStatusRows prepares one and reads
// it repeatedly, and CountRowsAlone touches the count table only. The ratio compares the advance
// with the plain inserts; the status rows are timed for information and have no ratio.
const int productCount = tarvo::bench::smokeOr(5000, 50);
// Items take the even product codes up to itemCount * 2, so half the products, rounded down, keeps
// every item on a seeded product: 2,500 items end at product 5,000.
const int itemCount = productCount / 2;
const QDateTime kNow(QDate(2026, 3, 15), QTime(10, 0));

// Built by the first caller and kept until exit. No inventory is created here; that is left to
// prepareInventory.
testing::TestDatabase &database()
{
    static std::unique_ptr<testing::TestDatabase> t = [] {
        auto made = std::make_unique<testing::TestDatabase>(std::initializer_list<void (*)()>{
            app::registerAppSchema, invoicing::registerInvoicingSchema,
            inventory::registerInventorySchema, stock::registerStockSchema});
        db::Database &db = made->db();
        // Fixes the database's clock at the moment prepareInventory also writes as document and
        // count date, so the data does not depend on the day of the run.
        db.setFixedClock(kNow);
        db::Transaction tx(db);
        db.exec(QStringLiteral("INSERT INTO CE_PARAMETRO (HAB_ESTOQPORFILIAL) VALUES ('N')"));
        QSqlQuery product = db.prepare(QStringLiteral(
            "INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, TIPO_ITEM, VR_COMPRA) "
            "VALUES (1, ?, ?, 'UN', '00', 2.5)"));
        // The balance of 20 must stay equal to the QTD of 20 that prepareInventory gives its
        // counts; changing one alone would turn agreeing counts into differences.
        QSqlQuery balance = db.prepare(QStringLiteral(
            "INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL) "
            "VALUES (1, 1, ?, 20, 20)"));
        for (int p = 1; p <= productCount; ++p) {
            db.execPrepared(product, {p, QStringLiteral("PRODUTO %1").arg(p, 5, 10, QChar(u'0'))});
            db.execPrepared(balance, {p});
        }
        tx.commit();
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        return made;
    }();
    return *t;
}

// The inventory at cycle 1 with its counted items, nothing else of earlier runs.
void prepareInventory(db::Database &db)
{
    db::Transaction tx(db);
    // All three tables are emptied because an advance adds items and counts of its own. Rows left
    // from the run before would clash with the new ones or spoil the total checked afterwards.
    for (const char *table : {"CE_TRANSACAO_AVULSA", "CE_TRANSACAO_AVULSA_ITEM",
                              "CE_TRANSACAO_AVULSA_ITEM_CONTAGEM"})
        db.exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    // The keys of 1, the mode 'D', the type 'T' and the cycle 1 repeat what the benchmarks put
    // into their TRyInventId, so a change here has to be made there too.
    db.exec(QStringLiteral("INSERT INTO CE_TRANSACAO_AVULSA (COD_EMP, COD_DIV, COD_LANC, TIPO, "
                           "DATA, DT_DOC, TIPO_ESTOQUE, CE_STATUS, IMPORTACAO_PLANILHA, "
                           "TIPO_CONTAGEM_COLETOR, MODO_OPER_INVENTARIO_APP_CONF, "
                           "CICLO_CONTAGEM_APP_CONF, CONTAGEM_INVENTARIO_ENCERRADA, "
                           "FILTRO_TIPO_MERCADORIA) VALUES (1, 1, 1, 'C', ?, ?, '2', '0', 'N', "
                           "'T', 'D', 1, 'N', ';1')"),
            {QDateTime(kNow.date(), QTime(0, 0)), kNow});
    QSqlQuery item = db.prepare(QStringLiteral(
        "INSERT INTO CE_TRANSACAO_AVULSA_ITEM (COD_EMP, COD_LANC, ITEM, COD_PROD, DESCRICAO, QTD, "
        "UNID, VAL_CUSTO) VALUES (1, 1, ?, ?, ?, 0, 'UN', 2.5)"));
    QSqlQuery count = db.prepare(QStringLiteral(
        "INSERT INTO CE_TRANSACAO_AVULSA_ITEM_CONTAGEM (COD_EMP, COD_LANC, ITEM, ORDEM, QTD, "
        "COD_UNID, COD_USER, DT_CONTAGEM) VALUES (1, 1, ?, 1, 20, 'UN', 50, ?)"));
    for (int i = 1; i <= itemCount; ++i) {
        // Item 1 is product 2 and item 2,500 is product 5,000. The odd codes have stock but no
        // item, which leaves them for the advance to add.
        db.execPrepared(item, {i, i * 2, QStringLiteral("PRODUTO %1").arg(i * 2, 5, 10, QChar(u'0'))});
        db.execPrepared(count, {i, kNow});
    }
    tx.commit();
    // Repeated at each preparation, since the rows have just been replaced. Callers keep this
    // function outside their timed part, so the analysis does not count.
    if (db.engine() == db::Engine::Postgres)
        tarvo::bench::analisa(db, QStringLiteral("ANALYZE"));
}

void AdvanceCycle(benchmark::State &state)
{
    testing::TestDatabase &t = database();
    stock::TRyInventId id;
    id.valid = true;
    id.mode = QStringLiteral("D");
    id.company = 1;
    id.branch = 1;
    id.number = 1;
    id.inventoryType = QStringLiteral("T");
    id.cycle = 1;
    for (auto _ : state) {
        // Rebuilding writes thousands of rows, so the timer stops for it and runs only around the
        // advance itself.
        state.PauseTiming();
        prepareInventory(t.db());
        state.ResumeTiming();
        QString error;
        // User 7 is the one advancing, distinct from the user 50 who made the prepared counts.
        const bool done = stock::TRyConferenciaInventario::AvancaCicloContagem(t.db(), id, 7, error);
        state.PauseTiming();
        const int counts = t.db()
                               .scalar(QStringLiteral("SELECT COUNT(*) FROM "
                                                      "CE_TRANSACAO_AVULSA_ITEM_CONTAGEM"))
                               .toInt();
        // The 2,500 prepared counts and the 2,500 added for products without an item make 5,000,
        // one per product. A reported success with any other total is treated as a failure.
        if (!done || counts != productCount) {
            // Static, so the text behind the pointer given to SkipWithError outlives this block.
            static std::string message;
            message = (QStringLiteral("advance failed (%1 counts): ").arg(counts) + error).toStdString();
            state.SkipWithError(message.c_str());
        }
        state.ResumeTiming();
    }
    state.counters["products"] = productCount;
}

// Baseline: the cycle-count rows of every product, plain bound inserts in one transaction.
void CountRowsAlone(benchmark::State &state)
{
    testing::TestDatabase &t = database();
    for (auto _ : state) {
        state.PauseTiming();
        t.db().exec(QStringLiteral("DELETE FROM CE_TRANSACAO_AVULSA_ITEM_CONTAGEM"));
        state.ResumeTiming();
        db::Database &db = t.db();
        db::Transaction tx(db);
        QSqlQuery insert = db.prepare(QStringLiteral(
            "INSERT INTO CE_TRANSACAO_AVULSA_ITEM_CONTAGEM (COD_EMP, COD_LANC, ITEM, ORDEM, QTD, "
            "COD_UNID, COD_USER, DT_CONTAGEM) VALUES (1, 1, ?, 1, 0, 'UN', 7, ?)"));
        // Writes as many rows as the count table holds after a complete advance.
        for (int i = 1; i <= productCount; ++i)
            db.execPrepared(insert, {i, kNow});
        // The commit is inside the timed part, so the baseline includes the cost of ending its
        // transaction.
        tx.commit();
    }
    state.counters["products"] = productCount;
}

// The item status rows alone, as the advance reads them twice.
void ItemStatusRows(benchmark::State &state)
{
    testing::TestDatabase &t = database();
    // Prepared once ahead of the loop, as the iterations only read.
    prepareInventory(t.db());
    stock::TRyInventId id;
    id.valid = true;
    id.mode = QStringLiteral("D");
    id.company = 1;
    id.branch = 1;
    id.number = 1;
    id.inventoryType = QStringLiteral("T");
    id.cycle = 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(stock::TRyConferenciaInventario::AbreItensInventario(t.db(), id));
}

// A fixed number of iterations also limits the untimed work: running until a minimum time is
// reached would repeat the costly preparation of AdvanceCycle for as long as its timed part stayed
// short.
BENCHMARK(ItemStatusRows)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tarvo::bench::smokeOr<benchmark::IterationCount>(3, 1))
    ->UseRealTime();
BENCHMARK(CountRowsAlone)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tarvo::bench::smokeOr<benchmark::IterationCount>(3, 1))
    ->UseRealTime();
BENCHMARK(AdvanceCycle)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tarvo::bench::smokeOr<benchmark::IterationCount>(3, 1))
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Asking for the engine's name is the first use of the database, so it is seeded here and not
    // inside a benchmark.
    std::printf("%s, a detailed total inventory of %d products (%d items counted)\n",
                qPrintable(database().db().dialect().name()), productCount, itemCount);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("AdvanceCycle", "CountRowsAlone");
    benchmark::Shutdown();
    return reporter.exitCode();
}
