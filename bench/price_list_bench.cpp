// The price-list window's work on a large list: opening a list of 20,000 items of a catalogue
// of 50,000 generated products (items, ranges and the products' values the grid shows) and
// saving it after every item's price changed, against the baselines of plain reads and writes
// of the same rows in the same run. SQLite, or PostgreSQL when TARVO_TEST_ENGINE=postgres and
// the PG* variables name a server (as tools/with-postgres sets them).

#include "bench/smoke.h"
#include "bench/statistics.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "payables/payables_schema.h"
#include "pricing/price_list.h"
#include "pricing/pricing_schema.h"
#include "sales/sales_schema.h"
#include "sales/tdm_venda.h"
#include "stock/stock_schema.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace tarvo;

namespace {

const int productCount = tarvo::bench::smokeOr(50000, 200);
const int itemCount = tarvo::bench::smokeOr(20000, 100);

testing::TestDatabase &database()
{
    static std::unique_ptr<testing::TestDatabase> t = [] {
        auto made = std::make_unique<testing::TestDatabase>(std::initializer_list<void (*)()>{
            app::registerAppSchema, commercial::registerCommercialSchema,
            stock::registerStockSchema, sales::registerSalesSchema,
            payables::registerPayablesSchema, pricing::registerPricingSchema});
        db::Database &db = made->db();
        db::Transaction tx(db);
        db.exec(QStringLiteral("INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_CUSTOPORFILIAL)"
                               " VALUES (0, 'N')"));
        db.exec(QStringLiteral("INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU,"
                               " ITEM, INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 1, 'Vendas', 10, 1,"
                               " 'S', 'S', 'S')"));
        db.exec(QStringLiteral("INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO, ATIVO,"
                               " TIPO_ALTERACAO, TIPO_COMISSAO) VALUES (1, 'GRD', 'GRANDE', 'S',"
                               " 0, 0)"));
        QSqlQuery product = db.prepare(QStringLiteral(
            "INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, VR_COMPRA, VR_VENDA,"
            " INC_ICM) VALUES (1, ?, ?, 'UN', ?, ?, 'S')"));
        QSqlQuery item = db.prepare(QStringLiteral(
            "INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_CUSTO_ATUAL,"
            " PERC_LUCRO, VR_VENDA, VLR_MIN, DESCONTO_MAXIMO, ATIVO, DESTAQUE) VALUES"
            " (1, 'GRD', ?, ?, 10, ?, ?, 0, 'S', 'N')"));
        for (int p = 1; p <= productCount; ++p) {
            const double venda = 2.0 + p % 90;
            db.execPrepared(product, {p, QStringLiteral("PRODUTO %1").arg(p), venda * 0.7, venda});
            // Every other product up to 40,000: 20,000 items.
            if (p % 2 == 0 && p <= 2 * itemCount)
                db.execPrepared(item, {p, venda, venda * 1.1, venda * 1.1});
        }
        tx.commit();
        if (db.engine() == db::Engine::Postgres)
            tarvo::bench::analisa(db, QStringLiteral("ANALYZE"));
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        return made;
    }();
    return *t;
}

void check(benchmark::State &state, bool ok, const char *what)
{
    if (!ok)
        state.SkipWithError(what);
}

// Baseline: the item rows and their products' values read with two plain statements.
void PlainRead(benchmark::State &state)
{
    db::Database &db = database().db();
    for (auto _ : state) {
        int rows = 0;
        QSqlQuery items = db.exec(QStringLiteral("SELECT * FROM VD_LISTAPRECO_ITEM WHERE"
                                                 " COD_EMP = 1 AND COD_LSTPRC = 'GRD'"));
        while (items.next())
            ++rows;
        QSqlQuery products = db.exec(QStringLiteral(
            "SELECT P.COD_PROD, P.DESCRICAO, P.VR_VENDA, P.VR_COMPRA FROM CE_PRODUTOS P WHERE"
            " P.COD_EMP = 1 AND P.COD_PROD IN (SELECT COD_PROD FROM VD_LISTAPRECO_ITEM WHERE"
            " COD_EMP = 1 AND COD_LSTPRC = 'GRD')"));
        while (products.next())
            benchmark::DoNotOptimize(products.value(1));
        check(state, rows == itemCount, "wrong item count");
    }
}

// The window's opening: items and ranges of the list, every row's product values read.
void OpenList(benchmark::State &state)
{
    db::Database &db = database().db();
    sales::Tdm_venda dm(db);
    for (auto _ : state) {
        dm.AbreItensListaPreco(QStringLiteral("GRD"), 0, {});
        db::Dataset &items = dm.adodtsListaPrecoItem;
        const db::Field &description = items.FieldByName(QStringLiteral("DESCRICAO_PROD"));
        int rows = 0;
        for (int row = 0; row < items.viewRowCount(); ++row) {
            benchmark::DoNotOptimize(items.valueAt(row, description));
            ++rows;
        }
        check(state, rows == itemCount, "wrong item count");
    }
}

// How many items of the list hold this price.
int itemsAt(db::Database &db, double price)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM VD_LISTAPRECO_ITEM WHERE COD_EMP = 1 AND"
                                    " COD_LSTPRC = 'GRD' AND VR_VENDA = ? AND VLR_MIN = ?"),
                     {price, price})
        .toInt();
}

// Baseline: every item's price written by one prepared statement in one transaction.
void PlainWrite(benchmark::State &state)
{
    db::Database &db = database().db();
    int round = 0;
    for (auto _ : state) {
        ++round;
        db::Transaction tx(db);
        QSqlQuery update = db.prepare(QStringLiteral(
            "UPDATE VD_LISTAPRECO_ITEM SET VR_VENDA = ?, VLR_MIN = ? WHERE COD_EMP = ? AND"
            " COD_LSTPRC = ? AND COD_PROD = ?"));
        const double price = 10.0 + round % 7;
        for (int p = 2; p <= 2 * itemCount; p += 2)
            db.execPrepared(update, {price, price, 1, QStringLiteral("GRD"), p});
        tx.commit();
        state.PauseTiming();
        check(state, itemsAt(db, price) == itemCount, "not every item written");
        state.ResumeTiming();
    }
}

// The window's Salvar after every item's price changed in the cache.
void SaveList(benchmark::State &state)
{
    db::Database &db = database().db();
    sales::Tdm_venda dm(db);
    db::Dataset &header = dm.adodtsListaPreco;
    header.ParamByName(QStringLiteral("COD_EMP")).SetValue(1);
    // Counts on across repetitions: a run that set the prices the previous one left would
    // change nothing, and the save would rightly write nothing.
    static int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        const double price = 20.0 + round % 7;
        header.Close();
        header.Open();
        dm.AbreItensListaPreco(QStringLiteral("GRD"), 0, {});
        db::Dataset &items = dm.adodtsListaPrecoItem;
        items.DisableControls();
        for (items.First(); !items.Eof(); items.Next()) {
            items.Edit();
            items.FieldByName(QStringLiteral("VR_VENDA")).SetAsFloat(price);
            items.FieldByName(QStringLiteral("VLR_MIN")).SetAsFloat(price);
            items.Post();
        }
        items.EnableControls();
        header.Edit();
        check(state, items.ChangeCount() == itemCount, "not every item changed");
        state.ResumeTiming();
        pricing::GravaListaPreco(db, {header, items, dm.adodtsLstPrcItmQtd, 1, 1, 0});
        state.PauseTiming();
        check(state, itemsAt(db, price) == itemCount, "not every item written");
        state.ResumeTiming();
    }
}

BENCHMARK(PlainRead)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(tarvo::bench::smokeOr(1.0, 0.001))
    ->Repetitions(tarvo::bench::smokeOr(3, 1));
BENCHMARK(OpenList)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(tarvo::bench::smokeOr(1.0, 0.001))
    ->Repetitions(tarvo::bench::smokeOr(3, 1));
BENCHMARK(PlainWrite)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(tarvo::bench::smokeOr(1.0, 0.001))
    ->Repetitions(tarvo::bench::smokeOr(3, 1));
BENCHMARK(SaveList)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(tarvo::bench::smokeOr(1.0, 0.001))
    ->Repetitions(tarvo::bench::smokeOr(3, 1));

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::printf("%s, %d products, a list of %d items\n",
                qPrintable(database().db().dialect().name()), productCount, itemCount);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
