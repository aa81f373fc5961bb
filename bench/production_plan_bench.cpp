// The production plan's build (netting and explosion) of 500 finished products over three
// levels (product → mass → premix), with stock, open purchases and committed orders, against
// laying out the same tree and stock rows from one select in the same run: the ratio is the
// build's cost. On SQLite, or on PostgreSQL when TARVO_TEST_ENGINE=postgres and the PG*
// variables name a server (as tools/with-postgres sets them). TARVO_BENCH_SEM_ESTATISTICAS=1
// leaves the PostgreSQL database never analysed.

#include "bench/ratio_reporter.h"
#include "bench/smoke.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "production/plano_producao.h"
#include "production/production_schema.h"
#include "purchasing/purchasing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace tarvo;

namespace {

const int acabados = tarvo::bench::smokeOr(500, 10);
// Five finished products share each mass and five masses each premix: 500, 100 and 20. In the
// smoke run 10 / 25 is 0, raised to 1 because the premix count is a divisor when the masses are
// written.
const int massas = std::max(1, acabados / 5);
const int premixes = std::max(1, acabados / 25);
// First code of each level; the finished products count from 1000. The ranges must not meet, or
// one product would have the trees of two levels.
constexpr int kMassa = 20000, kPremix = 30000, kMateria = 40000;

// Writes one tree and its inputs, inside the caller's transaction. The levels are linked only by
// product codes: an input that is the product of another tree leads on to that tree, and one
// without a tree, as the raw materials are, ends the branch.
void arvore(db::Database &db, int cod, int prod, double base,
            const QList<std::pair<int, double>> &insumos)
{
    db.exec(
        QStringLiteral("INSERT INTO PCP_ARVORE_PRODUTOS (COD_EMP, COD_DIV, COD_ARVORE, COD_PROD,"
                       " QTD, PERDA) VALUES (1, 1, ?, ?, ?, 2)"),
        {cod, prod, base});
    for (const auto &[insumo, qtd] : insumos)
        db.exec(
            QStringLiteral("INSERT INTO PCP_ARVORE_PRODUTOS_ITENS (COD_EMP, COD_DIV, COD_ARVORE,"
                           " COD_PROD, UNID, QTD, PERDA) VALUES (1, 1, ?, ?, 'KG', ?, 1)"),
            {cod, insumo, qtd});
}

// Text that is not a number counts as 0, so only a positive number switches this on. database()
// acts on it and main names it in the output.
bool semEstatisticas()
{
    const char *v = std::getenv("TARVO_BENCH_SEM_ESTATISTICAS");
    return v != nullptr && std::atoi(v) > 0;
}

testing::TestDatabase &database()
{
    static std::unique_ptr<testing::TestDatabase> t = [] {
        auto made = std::make_unique<testing::TestDatabase>(std::initializer_list<void (*)()>{
            app::registerAppSchema, commercial::registerCommercialSchema,
            stock::registerStockSchema, sales::registerSalesSchema,
            logistics::registerLogisticsSchema, production::registerProductionSchema,
            purchasing::registerPurchasingSchema});
        db::Database &db = made->db();
        db::Transaction tx(db);
        db.exec(
            QStringLiteral("INSERT INTO PCP_PARAM (COD_EMP, COD_DIV, COD_PARAM, DESCRICAO,"
                           " PED_VDA_N_FAT, PED_COMP_N_RECEB) VALUES (1, 1, 1, 'P', 'S', 'S')"));
        db.exec(
            QStringLiteral("INSERT INTO PCP_PLANO_VENDAS (COD_EMP, COD_DIV, COD_PLANO, DESCRICAO,"
                           " COD_PARAM) VALUES (1, 1, 7, 'PLANO', 1)"));
        // One counter over the three loops keeps the tree codes unique: 1 to 20 for the premixes,
        // 21 to 120 for the masses, 121 to 620 for the finished products.
        int codArvore = 0;
        for (int p = 0; p < premixes; ++p)
            arvore(db, ++codArvore, kPremix + p, 1, {{kMateria + p % 10, 1}});
        for (int m = 0; m < massas; ++m)
            arvore(db, ++codArvore, kMassa + m, 4, {{kPremix + m % premixes, 1}, {kMateria, 2}});
        // For a = 137 the product is 1137, made from mass 20037, which takes premix 30017, which
        // takes raw material 40007. The plan asks for 100 + 137 % 50 = 137 of it, with 137 % 40 =
        // 17 in stock.
        for (int a = 0; a < acabados; ++a) {
            const int prod = 1000 + a;
            arvore(db, ++codArvore, prod, 10, {{kMassa + a % massas, 2}, {kMateria + 1, 1}});
            db.exec(
                QStringLiteral("INSERT INTO PCP_PLANO_VENDAS_ITENS (COD_EMP, COD_DIV, COD_PLANO,"
                               " COD_PROD, UNID, QTD) VALUES (1, 1, 7, ?, 'UN', ?)"),
                {prod, 100 + a % 50});
            // Stock is at most 39 and the purchase below is 5, against at least 100 in the plan,
            // so every finished product is still short and needs its mass. Masses and premixes get
            // no stock row.
            db.exec(QStringLiteral("INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD,"
                                   " ESTOQUE) VALUES (1, 1, ?, ?)"),
                    {prod, a % 40});
            db.exec(QStringLiteral("INSERT INTO CC_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD,"
                                   " SITUACAO) VALUES (1, 1, ?, ?, 5, 'ABE')"),
                    {a + 1, QString::number(prod)});
            db.exec(QStringLiteral("INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD,"
                                   " CANCELADO) VALUES (1, 1, ?, ?, 3, 'N')"),
                    {a + 1, QString::number(prod)});
        }
        db.exec(QStringLiteral("INSERT INTO CC_PEDIDO (COD_EMP, COD_PED) VALUES (1, 1)"));
        db.exec(QStringLiteral("INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, SITUACAO) VALUES"
                               " (1, 1, 1, 'A')"));
        tx.commit();
        // TARVO_BENCH_SEM_ESTATISTICAS=1: the database as a new installation or an import
        // leaves it, never analysed.
        if (db.engine() == db::Engine::Postgres && !semEstatisticas())
            db.exec(QStringLiteral("ANALYZE"));
        return made;
    }();
    return *t;
}

void BuildPlan(benchmark::State &state)
{
    db::Database &db = database().db();
    qsizetype itens = 0;
    for (auto _ : state) {
        // A fresh plan for each iteration, so that no items carry over from the one before.
        production::PlanoProducao plano;
        if (production::MontaPlanoProducao(db, 1, 7, plano))
            state.SkipWithError("the build stopped");
        itens = plano.itens.size();
    }
    // One item per product, however many parents share it: 500 + 100 + 20 = 620, or 10 + 2 + 1 =
    // 13 in the smoke run. The raw materials have no tree and are not in this count.
    if (itens != acabados + massas + premixes)
        state.SkipWithError("the plan does not hold every level");
    state.counters["items"] = double(itens);
}

// Baseline: the trees with their inputs and the stock of every product, read from one select.
void PlainSelect(benchmark::State &state)
{
    db::Database &db = database().db();
    for (auto _ : state) {
        // One row per tree and input: 20 premixes with one input, 100 masses and 500 finished
        // products with two, 1,220 rows in all. The left join keeps the masses and premixes, whose
        // stock comes back null.
        QSqlQuery q = db.exec(QStringLiteral(
            "SELECT A.COD_PROD, A.QTD, A.PERDA, I.COD_PROD, I.UNID, I.QTD, I.PERDA, E.ESTOQUE FROM"
            " PCP_ARVORE_PRODUTOS A JOIN PCP_ARVORE_PRODUTOS_ITENS I ON I.COD_EMP = A.COD_EMP AND"
            " I.COD_ARVORE = A.COD_ARVORE LEFT JOIN CE_ESTOQUEFILIAL E ON E.COD_EMP = A.COD_EMP"
            " AND E.COD_FIL = 1 AND E.COD_PROD = A.COD_PROD WHERE A.COD_EMP = 1 ORDER BY"
            " A.COD_PROD, I.COD_PROD"));
        // All eight selected columns are read, so the baseline pays for fetching the values and
        // not only for running the select.
        while (q.next())
            for (int c = 0; c < 8; ++c)
                benchmark::DoNotOptimize(q.value(c));
    }
}

// The ratio printed in main finds both results by these function names.
BENCHMARK(PlainSelect)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(tarvo::bench::smokeOr(1.0, 0.001))
    ->Repetitions(tarvo::bench::smokeOr(3, 1));
BENCHMARK(BuildPlan)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(tarvo::bench::smokeOr(1.0, 0.001))
    ->Repetitions(tarvo::bench::smokeOr(3, 1));

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    database(); // built before timing
    tarvo::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("%s%s, %d finished products, %d masses, %d premixes\n",
                qPrintable(database().db().dialect().name()),
                semEstatisticas() ? " (never analysed)" : "", acabados, massas, premixes);
    reporter.printRatio("BuildPlan", "PlainSelect");
    benchmark::Shutdown();
    return reporter.exitCode();
}
