// Closing the inventory by product list over 5,000 products in 3 branches ("Todos divergente e
// identicos": 15,000 count movements and 5,000 product stamps in one transaction), against the
// baseline of plain bound updates of those 15,000 branch balances in one transaction. Also the
// listing itself (one product query and one branch-stock query pivoted in C++). On SQLite, or
// on PostgreSQL when TARVO_TEST_ENGINE=postgres and the PG* variables name a server.

#include "bench/ratio_reporter.h"
#include "bench/smoke.h"
#include "bench/statistics.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "sales/sales_schema.h"
#include "stock/inventario_por_lista.h"
#include "stock/stock_schema.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace tarvo;

namespace {

const int productCount = tarvo::bench::smokeOr(5000, 50);
constexpr int branches[] = {1, 2, 3};

testing::TestDatabase &database()
{
    static std::unique_ptr<testing::TestDatabase> t = [] {
        auto made = std::make_unique<testing::TestDatabase>(std::initializer_list<void (*)()>{
            app::registerAppSchema, invoicing::registerInvoicingSchema,
            sales::registerSalesSchema, inventory::registerInventorySchema,
            stock::registerStockSchema});
        db::Database &db = made->db();
        db::Transaction tx(db);
        for (int b : branches)
            db.exec(QStringLiteral("INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) "
                                   "VALUES (1, ?, 'FILIAL')"),
                    {b});
        db.exec(QStringLiteral("INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_EMPENHO) "
                               "VALUES (0, 'N')"));
        QSqlQuery product = db.prepare(QStringLiteral(
            "INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, ESTOQUE, EST_FISCAL, "
            "INC_ICM) VALUES (1, ?, ?, 'UN', 30, 30, 'S')"));
        QSqlQuery balance = db.prepare(QStringLiteral(
            "INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL) "
            "VALUES (1, ?, ?, 10, 10)"));
        for (int p = 1; p <= productCount; ++p) {
            db.execPrepared(product, {p, QStringLiteral("PRODUTO %1").arg(p, 5, 10, QChar(u'0'))});
            for (int b : branches)
                db.execPrepared(balance, {b, p});
        }
        tx.commit();
        if (db.engine() == db::Engine::Postgres)
            tarvo::bench::analisa(db, QStringLiteral("ANALYZE"));
        return made;
    }();
    return *t;
}

void Listing(benchmark::State &state)
{
    db::Database &db = database().db();
    for (auto _ : state) {
        const stock::ListaInventario l = stock::ListaProdutos(db, 1, {{}, 0, 0, QStringLiteral("T")});
        if (l.linhas.size() != productCount)
            state.SkipWithError("listing incomplete");
    }
}

// Baseline: the 15,000 balances set by plain bound updates.
void PlainBalanceUpdates(benchmark::State &state)
{
    db::Database &db = database().db();
    for (auto _ : state) {
        db::Transaction tx(db);
        QSqlQuery update = db.prepare(QStringLiteral(
            "UPDATE CE_ESTOQUEFILIAL SET ESTOQUE = ? WHERE COD_EMP = 1 AND COD_FIL = ? "
            "AND COD_PROD = ?"));
        for (int p = 1; p <= productCount; ++p)
            for (int b : branches)
                db.execPrepared(update, {10.0, b, p});
        tx.rollback();
    }
}

void ClosingEveryBranch(benchmark::State &state)
{
    db::Database &db = database().db();
    const stock::ListaInventario l = stock::ListaProdutos(db, 1, {{}, 0, 0, QStringLiteral("T")});
    for (auto _ : state) {
        db::Transaction tx(db);
        const stock::ResultadoFechamento r = stock::FechaInventario(
            db, 1, l, stock::TipoFechamento::TodosDivergentesEIdenticos, false,
            QStringLiteral("BENCH"), QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
        if (r.movimentos != productCount * 3)
            state.SkipWithError("closing incomplete");
        // Undone, so every iteration closes the same balances.
        tx.rollback();
    }
}

BENCHMARK(Listing)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tarvo::bench::smokeOr<benchmark::IterationCount>(2, 1))
    ->UseRealTime();
BENCHMARK(PlainBalanceUpdates)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tarvo::bench::smokeOr<benchmark::IterationCount>(2, 1))
    ->UseRealTime();
BENCHMARK(ClosingEveryBranch)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tarvo::bench::smokeOr<benchmark::IterationCount>(2, 1))
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::printf("%s, %d products x 3 branches\n",
                qPrintable(database().db().dialect().name()), productCount);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("ClosingEveryBranch", "PlainBalanceUpdates");
    benchmark::Shutdown();
    return reporter.exitCode();
}
