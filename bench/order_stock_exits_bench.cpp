// The stock exits of one 200-item order as the order finalisation makes them: the items'
// exits of the physical balance posted together (MovimentaEstoqueLote) and their distribution
// over their validity lots in one go (half the products hold two lots, the other half none and
// go to their negative lot), against the baseline of 200 plain single-row inserts. Alone: one
// MovimentaEstoque exit per item. Each round runs in one transaction that is rolled back, so
// every round starts from the same balances. SQLite, or PostgreSQL when TARVO_TEST_ENGINE=postgres
// and the PG* variables name a server (tools/with-postgres). Prints the ratios after the runs.

#include "bench/baseline_movement.h"
#include "bench/ratio_reporter.h"
#include "bench/smoke.h"
#include "bench/statistics.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "sales/sales_schema.h"
#include "stock/lot_rules.h"
#include "stock/stock_rules.h"
#include "stock/stock_schema.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace tarvo;

namespace {

const int itemCount = tarvo::bench::smokeOr(200, 10);
constexpr int order = 5000;

const QString history = QStringLiteral("Faturamento pelo pedido de venda 5000 filial 1");

double quantityOf(int item)
{
    return double(item % 7) + 1.5;
}

testing::TestDatabase &database()
{
    static std::unique_ptr<testing::TestDatabase> t = [] {
        auto made = std::make_unique<testing::TestDatabase>(
            std::initializer_list<void (*)()>{app::registerAppSchema, sales::registerSalesSchema,
                                              stock::registerStockSchema},
            tarvo::bench::baselineMovementTable());
        db::Database &db = made->db();
        db::Transaction tx(db);
        QSqlQuery product = db.prepare(QStringLiteral(
            "INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, ESTOQUE, EST_FISCAL) "
            "VALUES (1, ?, ?, 'UN', 1000, 1000)"));
        QSqlQuery branch = db.prepare(
            QStringLiteral("INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, "
                           "EST_FISCAL, QTD_EMPENHO, SEQ_MOVIMENTO) VALUES (1, 1, ?, 1000, 1000, "
                           "0, 0)"));
        QSqlQuery lot = db.prepare(QStringLiteral(
            "INSERT INTO CE_LOTEVALIDADE (ID_LOTEVALIDADE, COD_EMP, COD_FIL, COD_PROD, NUM_LOTE, "
            "DT_VALIDADE, SLD_INICIAL, SAIDAS, SLD_FINAL) VALUES (?, 1, 1, ?, ?, ?, ?, 0, ?)"));
        const QDate validity = QDate::currentDate().addYears(1);
        int lotId = 0;
        for (int p = 1; p <= itemCount; ++p) {
            db.execPrepared(product, {p, QStringLiteral("PRODUTO %1").arg(p)});
            db.execPrepared(branch, {p});
            if (p % 2 == 1)
                continue;
            // The first lot holds less than the item takes, so the item spans both.
            for (int l = 0; l < 2; ++l) {
                const double balance = l == 0 ? 1.0 : 500.0;
                ++lotId;
                db.execPrepared(lot,
                                {lotId, p, lotId * 10, validity.addDays(l * 30), balance, balance});
            }
        }
        tx.commit();
        // A working database has statistics (autovacuum analyses it).
        if (db.engine() == db::Engine::Postgres)
            tarvo::bench::analisa(db, QStringLiteral("ANALYZE"));
        return made;
    }();
    return *t;
}

// The physical exit of one item, as the order finalisation writes it.
void exitOf(db::Database &db, int item)
{
    stock::MovimentaEstoque(db, 1, 1, item, QStringLiteral("UN"), QStringLiteral("S"),
                            quantityOf(item), history, QStringLiteral("BENCH"), QStringLiteral("0"),
                            QStringLiteral("N"), QStringLiteral("S"));
}

void MovimentaEstoqueAlone(benchmark::State &state)
{
    db::Database &db = database().db();
    for (auto _ : state) {
        db::Transaction tx(db);
        for (int item = 1; item <= itemCount; ++item)
            exitOf(db, item);
        tx.rollback();
    }
    state.counters["items"] = itemCount;
}

void ExitsWithLots(benchmark::State &state)
{
    db::Database &db = database().db();
    QList<stock::MovimentoEstoque> exits;
    QList<stock::ItemLotesValidade> items;
    QList<int> products;
    for (int item = 1; item <= itemCount; ++item) {
        products << item;
        exits << stock::MovimentoEstoque{.branch = 1,
                                         .product = item,
                                         .unit = QStringLiteral("UN"),
                                         .quantity = quantityOf(item),
                                         .history = history};
        items << stock::ItemLotesValidade{item, item, quantityOf(item)};
    }
    for (auto _ : state) {
        db::Transaction tx(db);
        // The finalisation locks the items' stock rows before their first movement.
        stock::lockStockRows(db, 1, products);
        stock::MovimentaEstoqueLote(db, 1, exits, QStringLiteral("S"), QStringLiteral("BENCH"),
                                    QStringLiteral("0"));
        stock::DistribuiItensPedidoLotesValidade(db, 1, 1, order, items);
        tx.rollback();
    }
    state.counters["items"] = itemCount;
}

void PlainInserts(benchmark::State &state)
{
    db::Database &db = database().db();
    for (auto _ : state) {
        db::Transaction tx(db);
        QSqlQuery insert = db.prepare(tarvo::bench::baselineMovementInsert());
        for (int item = 1; item <= itemCount; ++item)
            db.execPrepared(insert, {item, 1, 1, item, QStringLiteral("UN"), QStringLiteral("S"),
                                     quantityOf(item), history, QStringLiteral("BENCH"),
                                     QStringLiteral("0")});
        tx.rollback();
    }
    state.counters["items"] = itemCount;
}

// Medians of several runs, so that a busy moment of the machine does not decide the ratio.
BENCHMARK(PlainInserts)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(tarvo::bench::smokeOr(0.5, 0.001))
    ->Repetitions(tarvo::bench::smokeOr(5, 1))
    ->UseRealTime();
BENCHMARK(MovimentaEstoqueAlone)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(tarvo::bench::smokeOr(0.5, 0.001))
    ->Repetitions(tarvo::bench::smokeOr(5, 1))
    ->UseRealTime();
BENCHMARK(ExitsWithLots)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(tarvo::bench::smokeOr(0.5, 0.001))
    ->Repetitions(tarvo::bench::smokeOr(5, 1))
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::printf("%s, the stock exits of a %d-item order\n",
                qPrintable(database().db().dialect().name()), itemCount);
    tarvo::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("MovimentaEstoqueAlone", "PlainInserts");
    reporter.printRatio("ExitsWithLots", "PlainInserts");
    benchmark::Shutdown();
    return reporter.exitCode();
}
