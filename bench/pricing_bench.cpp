// The pricing window's waiting list on a large distributor: 5,000 waiting entry items of 2,500
// distinct products in a catalogue of 20,000, opened with every per-unit value computed and
// each product read by its key, against the baseline of plain statements reading the same
// items, their entries and their products by their keys in the same run. SQLite, or PostgreSQL when
// TARVO_TEST_ENGINE=postgres and the PG* variables name a server (as tools/with-postgres sets
// them).

#include "bench/baseline_plan.h"
#include "bench/smoke.h"
#include "bench/statistics.h"
#include "framework/app/app_schema.h"
#include "framework/db/company_keys.h"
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
#include <QSqlRecord>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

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

// The first column after the code of each of a company's rows of `codes`, read by their whole
// keys (framework/db/company_keys.h), by the code.
QHash<int, QVariant> byKeys(db::Database &db, const QString &select, const char *codeColumn,
                            QList<int> codes)
{
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    QHash<int, QVariant> out;
    db::forEachCompanyKeySlice(db, QStringLiteral("COD_EMP"), 1, QLatin1String(codeColumn), codes,
                               [&](const db::CompanyKeys &k) {
                                   QSqlQuery q = db.exec(select + k.condition, k.values);
                                   while (q.next())
                                       out.insert(q.value(0).toInt(), q.value(1));
                               });
    return out;
}

// Baseline: the waiting items with their entries' and products' values, the newest entry first,
// in plain statements: the items, then their entries and their products by their whole keys (an
// item's PRODUTO is its product's code, as the window reads it), put in the entries' order here.
// Joined in one statement, a database never analysed takes any index led by the company for a
// one-row probe and reads all of the company's entries and products again for each item, and
// the baseline then costs a hundred times the window. As a plain read, it takes of each row
// only the values it orders and matches by. The rows it finds.
int plainRead(db::Database &db)
{
    QSqlQuery i = db.exec(QStringLiteral("SELECT * FROM CE_MOVIM_ITEM WHERE COD_EMP = ? AND"
                                         " FLAG = 'A' AND DT_PRECIFICACAO IS NULL AND QTD > 0"),
                          {1});
    const QSqlRecord record = i.record();
    const int lancAt = record.indexOf(QStringLiteral("LANC"));
    const int productAt = record.indexOf(QStringLiteral("PRODUTO"));
    QList<int> entries;
    QList<int> codes;
    while (i.next()) {
        entries << i.value(lancAt).toInt();
        codes << i.value(productAt).toString().trimmed().toInt();
    }
    const QHash<int, QVariant> day =
        byKeys(db, QStringLiteral("SELECT LANC, DATA, TIPO FROM CE_MOVIM WHERE "), "LANC", entries);
    const QHash<int, QVariant> product =
        byKeys(db,
               QStringLiteral("SELECT COD_PROD, DESCRICAO, VR_COMPRA, ESTOQUE FROM CE_PRODUTOS"
                              " WHERE "),
               "COD_PROD", codes);
    std::vector<std::pair<QDateTime, qsizetype>> rows;
    rows.reserve(entries.size());
    for (qsizetype n = 0; n < entries.size(); ++n) {
        const auto d = day.constFind(entries.at(n));
        if (d != day.cend() && product.contains(codes.at(n)))
            rows.emplace_back(db::toDateTime(*d), n);
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto &a, const auto &b) { return a.first > b.first; });
    benchmark::DoNotOptimize(rows.data());
    return int(rows.size());
}

void PlainRead(benchmark::State &state)
{
    db::Database &db = database().db();
    for (auto _ : state)
        check(state, plainRead(db) == itemCount, "wrong item count");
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
    db::Database &db = database().db();
    std::printf("%s, %d products, %d waiting items\n", qPrintable(db.dialect().name()),
                productCount, itemCount);
    if (!tarvo::bench::baselineReadsEachRowOnce(db, [&db] { plainRead(db); },
                                                {QStringLiteral("CE_MOVIM_ITEM"),
                                                 QStringLiteral("CE_MOVIM"),
                                                 QStringLiteral("CE_PRODUTOS")}))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
