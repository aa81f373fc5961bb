// The pricing window's waiting list on a large distributor: 5,000 waiting entry items of 2,500
// distinct products in a catalogue of 20,000, opened with every per-unit value computed and
// each product read by its key, against the baseline of one plain statement reading the same
// items joined with their products in the same run. SQLite, or PostgreSQL when
// TARVO_TEST_ENGINE=postgres and the PG* variables name a server (as tools/with-postgres sets
// them).

#include "bench/smoke.h"
#include "bench/statistics.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "pricing/precificacao.h"
#include "pricing/pricing_schema.h"
#include "purchasing/purchasing_schema.h"
#include "stock/stock_schema.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace tarvo;

namespace {

const int productCount = tarvo::bench::smokeOr(20000, 200);
const int itemCount = tarvo::bench::smokeOr(5000, 50);
constexpr int itemsPerEntry = 20;

testing::TestDatabase &database()
{
    static std::unique_ptr<testing::TestDatabase> t = [] {
        auto made = std::make_unique<testing::TestDatabase>(std::initializer_list<void (*)()>{
            app::registerAppSchema, stock::registerStockSchema, inventory::registerInventorySchema,
            purchasing::registerPurchasingSchema, invoicing::registerInvoicingSchema,
            pricing::registerPricingSchema});
        db::Database &db = made->db();
        db::Transaction tx(db);
        db.exec(QStringLiteral("INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_CUSTOPORFILIAL)"
                               " VALUES (0, 'N')"));
        db.exec(QStringLiteral("INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO,"
                               " HAB_PRECIFICACAO, ESTORNO) VALUES (1, 1, '1102', 'COMPRA', 'S',"
                               " 'N')"));
        db.exec(QStringLiteral("INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, FANTASIA) VALUES (1,"
                               " 1, 'FORNECEDOR')"));
        QSqlQuery product = db.prepare(QStringLiteral(
            "INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, CODBARRAS, DESCRICAO, UNID, VR_COMPRA,"
            " VR_VENDA, ESTOQUE) VALUES (1, ?, ?, ?, 'UN', ?, ?, 100)"));
        for (int p = 1; p <= productCount; ++p) {
            const double venda = 2.0 + p % 90;
            db.execPrepared(product, {p, QString::number(p), QStringLiteral("PRODUTO %1").arg(p),
                                      venda * 0.7, venda});
        }
        QSqlQuery entry = db.prepare(
            QStringLiteral("INSERT INTO CE_MOVIM (COD_EMP, LANC, DATA, COD_DIV, COD_FORN, CFOP,"
                           " TIPO) VALUES (1, ?, ?, 1, 1, '1102', '1')"));
        QSqlQuery item = db.prepare(QStringLiteral(
            "INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, PRODUTO, QTD, FLAG, VRUNIT,"
            " VR_TOTAL, VR_LV_CONTABIL, VR_LV_ICMS, COD_FIL_EST_FISICO) VALUES"
            " (1, ?, ?, ?, 10, 'A', 5, 50, 55, 6, 1)"));
        const QDateTime start(QDate(2026, 1, 1), QTime());
        for (int i = 0; i < itemCount; ++i) {
            const int lanc = i / itemsPerEntry + 1;
            if (i % itemsPerEntry == 0)
                db.execPrepared(entry, {lanc, start.addDays(lanc % 300)});
            // Each product twice, eight products apart in the catalogue.
            const int produto = (i % (itemCount / 2)) * 8 + 1;
            db.execPrepared(item, {lanc, i % itemsPerEntry + 1, QString::number(produto)});
        }
        tx.commit();
        if (db.engine() == db::Engine::Postgres)
            tarvo::bench::analisa(db, QStringLiteral("ANALYZE"));
        return made;
    }();
    return *t;
}

void check(benchmark::State &state, bool ok, const char *what)
{
    if (!ok)
        state.SkipWithError(what);
}

// Baseline: the waiting items and their products' values in one plain statement.
void PlainRead(benchmark::State &state)
{
    db::Database &db = database().db();
    for (auto _ : state) {
        int rows = 0;
        QSqlQuery q = db.exec(QStringLiteral(
            "SELECT I.*, M.DATA, M.TIPO, P.DESCRICAO, P.VR_COMPRA, P.ESTOQUE FROM CE_MOVIM_ITEM I"
            " JOIN CE_MOVIM M ON M.COD_EMP = I.COD_EMP AND M.LANC = I.LANC JOIN CE_PRODUTOS P"
            " ON P.COD_EMP = I.COD_EMP AND P.CODBARRAS = I.PRODUTO WHERE I.COD_EMP = 1 AND"
            " I.FLAG = 'A' AND I.DT_PRECIFICACAO IS NULL AND I.QTD > 0 ORDER BY M.DATA DESC"));
        while (q.next()) {
            benchmark::DoNotOptimize(q.value(0));
            ++rows;
        }
        check(state, rows == itemCount, "wrong item count");
    }
}

// The window's list: per-unit values computed and each distinct product read by its key.
void OpenWaitingItems(benchmark::State &state)
{
    db::Database &db = database().db();
    const pricing::ParametrosPrecificacao param = pricing::LeParametrosPrecificacao(db);
    db::Dataset items(&db, db::Dataset::Kind::Client);
    for (auto _ : state) {
        pricing::AbreItensPrecificacao(db, items, 1, param);
        check(state, items.RecordCount() == itemCount, "wrong item count");
    }
}

BENCHMARK(PlainRead)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(tarvo::bench::smokeOr(1.0, 0.001))
    ->Repetitions(tarvo::bench::smokeOr(3, 1));
BENCHMARK(OpenWaitingItems)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(tarvo::bench::smokeOr(1.0, 0.001))
    ->Repetitions(tarvo::bench::smokeOr(3, 1));

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::printf("%s, %d products, %d waiting items\n", qPrintable(database().db().dialect().name()),
                productCount, itemCount);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
