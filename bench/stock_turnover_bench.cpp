// The stock turnover and product-movement routines for 20,000 products of a branch, with six
// movements each in the year and two inside the month of the report, against one plain bound
// select of the same product and movement rows in the same run (targets: under 3 for the
// turnover, under 4 for the movement):
// - BaselinePlainSelect: the company's products and the branch's movements of the period,
//   read whole;
// - TurnoverRoutine: PRC_ERP_CONS_GIRO_ESTOQUE for the month, every product;
// - MovementRoutine: PRC_ERP_CONS_MOV_PRODUTOS for the month, every product.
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
#include "purchasing/giro_estoque.h"
#include "purchasing/movimentacao_produtos.h"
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

const int productCount = tarvo::bench::smokeOr(20000, 100);
const QDate inicio(2026, 12, 1);
const QDate fim(2026, 12, 31);

testing::TestDatabase &database()
{
    static std::unique_ptr<testing::TestDatabase> t = [] {
        auto made = std::make_unique<testing::TestDatabase>(std::initializer_list<void (*)()>{
            app::registerAppSchema, commercial::registerCommercialSchema,
            stock::registerStockSchema, inventory::registerInventorySchema,
            pricing::registerPricingSchema, sales::registerSalesSchema,
            purchasing::registerPurchasingSchema});
        db::Database &db = made->db();
        db::Transaction tx(db);
        QSqlQuery product = db.prepare(QStringLiteral(
            "INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, CLASSE, FABRICANTE,"
            " COD_SET, INC_ICM, VR_COMPRA) VALUES (1, ?, ?, 'UN', ?, ?, 1, 'S', 2)"));
        QSqlQuery movement = db.prepare(QStringLiteral(
            "INSERT INTO CE_MOVIMENTO_ESTOQUE (COD_EMP, COD_PROD, COD_FIL, SEQ_MOVIMENTO,"
            " DT_MOVIMENTO, DT_LANCAMENTO, TIPO_MOVTO, TIPO_BAIXA, QTD_MOVTO, QTD_FISICO,"
            " QTD_FISCAL) VALUES (1, ?, 1, ?, ?, ?, ?, '2', ?, ?, ?)"));
        for (int p = 1; p <= productCount; ++p) {
            db.execPrepared(product, {p, QStringLiteral("PRODUTO %1").arg(p), 1 + p % 20,
                                      1 + p % 30});
            for (int m = 0; m < 6; ++m) {
                // Two months apart from June; the last two inside December.
                const QDateTime when(m < 4 ? QDate(2026, 6 + m, 10) : QDate(2026, 12, 5 + m),
                                     QTime(9, 0));
                const bool exit = m % 2 == 1;
                const double qty = exit ? 1 : 2 + p % 5;
                db.execPrepared(movement, {p, m + 1, when, when, QString::fromLatin1(exit ? "S" : "E"), qty,
                                           exit ? -qty : qty, exit ? -qty : qty});
            }
        }
        tx.commit();
        if (db.engine() == db::Engine::Postgres)
            tarvo::bench::analisa(db, QStringLiteral("ANALYZE"));
        return made;
    }();
    return *t;
}

void check(benchmark::State &state, qsizetype rows)
{
    if (rows != productCount) {
        static std::string message;
        message = "expected one row per product, got " + std::to_string(rows);
        state.SkipWithError(message.c_str());
    }
}

void BaselinePlainSelect(benchmark::State &state)
{
    db::Database &db = database().db();
    for (auto _ : state) {
        QSqlQuery p = db.exec(QStringLiteral("SELECT COD_PROD, COD_PROD_STRING, DESCRICAO, UNID,"
                                             " CLASSE, COD_SET, FABRICANTE FROM CE_PRODUTOS"
                                             " WHERE COD_EMP = ?"),
                              {1});
        const db::RowSet produtos = db::RowSet::fromQuery(p);
        QSqlQuery m = db.exec(QStringLiteral("SELECT COD_PROD, DT_MOVIMENTO, TIPO_MOVTO,"
                                             " QTD_FISICO FROM CE_MOVIMENTO_ESTOQUE WHERE"
                                             " COD_EMP = ? AND COD_FIL = ? AND DT_MOVIMENTO < ?"),
                              {1, 1, QDateTime(fim.addDays(1), QTime(0, 0))});
        const db::RowSet movimentos = db::RowSet::fromQuery(m);
        benchmark::DoNotOptimize(movimentos.size());
        check(state, produtos.size());
    }
    state.counters["products"] = productCount;
}

void TurnoverRoutine(benchmark::State &state)
{
    db::Database &db = database().db();
    FiltroGiroEstoque f;
    f.empresa = 1;
    f.filial = 1;
    f.inicio = inicio;
    f.fim = fim;
    for (auto _ : state)
        check(state, ConsultaGiroEstoque(db, f).size());
    state.counters["products"] = productCount;
}

void MovementRoutine(benchmark::State &state)
{
    db::Database &db = database().db();
    FiltroMovProdutos f;
    f.empresa = 1;
    f.filial = 1;
    f.inicio = inicio;
    f.fim = fim;
    for (auto _ : state)
        check(state, ConsultaMovProdutos(db, f).size());
    state.counters["products"] = productCount;
}

BENCHMARK(BaselinePlainSelect)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tarvo::bench::smokeOr<benchmark::IterationCount>(3, 1))
    ->UseRealTime();
BENCHMARK(TurnoverRoutine)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tarvo::bench::smokeOr<benchmark::IterationCount>(3, 1))
    ->UseRealTime();
BENCHMARK(MovementRoutine)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tarvo::bench::smokeOr<benchmark::IterationCount>(3, 1))
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    std::printf("%s, %d products\n", qPrintable(database().db().dialect().name()), productCount);
    tarvo::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.printRatio("TurnoverRoutine", "BaselinePlainSelect");
    reporter.printRatio("MovementRoutine", "BaselinePlainSelect");
    return reporter.exitCode();
}
