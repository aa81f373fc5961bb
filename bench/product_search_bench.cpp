// The product lookup's search by description on a generated catalogue of 50,000 products
// with accented descriptions, through the same statement and dataset the window uses: a broad
// search ("acucar", one product in 25) and a narrow one (a few products), each typed without
// accents and in lower case, on SQLite, or on PostgreSQL when TARVO_TEST_ENGINE=postgres and
// the PG* variables name a server (as tools/with-postgres sets them). Each run checks that the
// typed text found the accented descriptions. With --full (or TARVO_BENCH_FULL=1) the same
// again over the full-size database (bench/large_database.h: its 50,000 products besides these),
// the ratios of both sets to the folded scan at the end.

#include "bench/large_database.h"
#include "bench/ratio_reporter.h"
#include "bench/smoke.h"
#include "bench/statistics.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "stock/product_query.h"
#include "stock/stock_schema.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

using namespace tarvo;

namespace {

// The smoke run's catalogue still holds one product of the narrow search.
const int productCount = tarvo::bench::smokeOr(50000, 5000);

// Only the first base folds to text containing "acucar", so the broad search finds exactly the
// products whose number divides by 25. A second base with that word would break the count it is
// checked against.
const char16_t *const bases[] = {
    u"AÇÚCAR CRISTAL", u"FEIJÃO CARIOCA",   u"CAFÉ TORRADO",     u"MAÇÃ FUJI",
    u"PÃO DE FORMA",   u"LINGUIÇA TOSCANA", u"ÓLEO DE SOJA",     u"AÇAÍ POLPA",
    u"CHÁ MATE",       u"LEITE INTEGRAL",   u"ARROZ AGULHINHA",  u"MACARRÃO ESPAGUETE",
    u"SABÃO EM PÓ",    u"PAPEL HIGIÊNICO",  u"FARINHA DE TRIGO", u"MILHO PIPOCA",
    u"SALSICHA",       u"REQUEIJÃO",        u"MANTEIGA",         u"ATUM",
    u"FÓSFORO",        u"ÁGUA MINERAL",     u"SUCO DE LIMÃO",    u"BISCOITO MAISENA",
    u"CREME DENTAL"};
// The bases, ten brands and twenty sizes give 25 * 10 * 20 = 5,000 different descriptions before
// they repeat. BroadSearch follows this count by itself, but the narrow searches have 5000 written
// out, so a new base or brand means changing them too.
constexpr int baseCount = int(sizeof(bases) / sizeof(bases[0]));
const char16_t *const brands[] = {u"UNIÃO",    u"CAMIL",   u"PILÃO",    u"NESTLÉ",     u"SADIA",
                                  u"PERDIGÃO", u"QUALITÁ", u"TIO JOÃO", u"DONA BENTA", u"PIRAQUÊ"};

// Inserts products 1 to productCount for company 1. Each value is computed from the product's
// number, with nothing random, so the expected row counts come from a plain division.
void fill(db::Database &db)
{
    db::Transaction tx(db);
    QSqlQuery insert = db.prepare(QStringLiteral(
        "INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, ESTOQUE, VR_VENDA, "
        "INC_ICM) VALUES (1, ?, ?, 'UN', ?, ?, 'S')"));
    for (int p = 1; p <= productCount; ++p) {
        // Base, brand and size turn like an odometer, every 1, 25 and 250 products. Product 5,000
        // gives 5000 % 25 = 0, 200 % 10 = 0 and 20 % 20 = 0: the first base, the first brand and
        // 100G. Product 5,250 has the same base and brand, but 21 % 20 = 1 makes it 200G.
        const QString description =
            QString::fromUtf16(bases[p % baseCount]) + QLatin1Char(' ') +
            QString::fromUtf16(brands[(p / baseCount) % 10]) +
            QStringLiteral(" %1G").arg(100 * ((p / (baseCount * 10)) % 20 + 1));
        db.execPrepared(insert, {p, description.left(60), p % 97, 1.5 + p % 50});
    }
    tx.commit();
    // The rows are committed before PostgreSQL gathers its statistics; otherwise the planner would
    // work from what it knew of the table before the fill.
    if (db.engine() == db::Engine::Postgres)
        tarvo::bench::analisa(db, QStringLiteral("ANALYZE CE_PRODUTOS"));
}

const std::initializer_list<void (*)()> kSchemas{app::registerAppSchema,
                                                 stock::registerStockSchema};

db::Database &smallSet()
{
    // Built on the first call and then kept for the whole process. It is no global object because
    // Qt's database drivers need the QCoreApplication, which main creates first.
    static std::unique_ptr<testing::TestDatabase> t = [] {
        auto made = std::make_unique<testing::TestDatabase>(kSchemas);
        fill(made->db());
        return made;
    }();
    return t->db();
}

std::unique_ptr<bench::LargeDatabase> &largeDatabase()
{
    static std::unique_ptr<bench::LargeDatabase> large;
    return large;
}

db::Database &fullSize()
{
    std::unique_ptr<bench::LargeDatabase> &large = largeDatabase();
    if (!large) {
        large = std::make_unique<bench::LargeDatabase>(kSchemas);
        // These products go in beside the ones already there. Both sets are checked against the
        // same row counts, so no description of the large database's own may match the two
        // searched texts.
        fill(large->db());
    }
    return large->db();
}

using Set = db::Database &(*)();

void search(benchmark::State &state, db::Database &db, const QString &text, int expectedRows)
{
    stock::FiltroConsultaProduto filtro;
    filtro.company = 1;
    filtro.texto = text;
    // The statement is built once, outside the timed loop; an iteration pays for opening the
    // dataset and for the check.
    const stock::ComandoSql command = stock::MontaConsultaProduto(db.dialect(), filtro);
    db::Dataset list(&db, db::Dataset::Kind::Client);
    for (auto _ : state) {
        stock::AbreConsultaProduto(list, command);
        // The count is tested first, so an empty result fails there and no field is read from it
        // (expectedRows is at least 1, even in the smoke run). The first row must then carry the
        // accents: a description stored as "ACUCAR" would not pass.
        if (list.RecordCount() != expectedRows ||
            !list.FieldByName(QStringLiteral("DESCRICAO"))
                 .AsString()
                 .startsWith(QString::fromUtf16(u"AÇÚCAR CRISTAL "))) {
            static std::string message;
            message = QStringLiteral("the search found %1 rows, not %2 accented ones")
                          .arg(list.RecordCount())
                          .arg(expectedRows)
                          .toStdString();
            state.SkipWithError(message.c_str());
        }
    }
    state.counters["rows"] = list.RecordCount();
}

void BroadSearch(benchmark::State &state, Set set)
{
    search(state, set(), QStringLiteral("acucar"), productCount / baseCount);
}

void NarrowSearch(benchmark::State &state, Set set)
{
    // One size of one brand: one product in 5,000 (10 of the 50,000).
    search(state, set(), QStringLiteral("acucar cristal uniao 100g"), productCount / 5000);
}

// Baseline: the folding comparison alone over every product (what the search would cost
// without the plain-LIKE filter that lets only likely rows reach the folding).
void ScanFolded(benchmark::State &state, Set set)
{
    // The column and the bound text go through the same folding expression, so both sides compare
    // alike. The % signs are part of the bound value, and COUNT(*) keeps the fetching of product
    // rows out of the time.
    db::Database &db = set();
    for (auto _ : state)
        benchmark::DoNotOptimize(db.scalar(
            QStringLiteral("SELECT COUNT(*) FROM CE_PRODUTOS WHERE COD_EMP = 1 AND ") +
                db.dialect().foldExpression(QStringLiteral("DESCRICAO")) +
                QStringLiteral(" LIKE ") + db.dialect().foldExpression(QStringLiteral("?")),
            {QStringLiteral("%acucar cristal uniao 100g%")}));
}

// The same generator at 10,000 and 100,000 products, each with one line of 36 products that no
// other description shares: a text that finds a few dozen products at both sizes.
constexpr int lineCount = 36;

testing::TestDatabase &sizedDatabase(int count)
{
    // Both by-size benchmarks share these databases. A std::map does not move its elements, so the
    // reference t and the databases returned earlier stay valid when another size is added.
    static std::map<int, std::unique_ptr<testing::TestDatabase>> made;
    std::unique_ptr<testing::TestDatabase> &t = made[count];
    if (t)
        return *t;
    t = std::make_unique<testing::TestDatabase>(
        std::initializer_list<void (*)()>{app::registerAppSchema, stock::registerStockSchema});
    db::Database &db = t->db();
    db::Transaction tx(db);
    QSqlQuery insert = db.prepare(QStringLiteral(
        "INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, ESTOQUE, VR_VENDA, "
        "INC_ICM) VALUES (1, ?, ?, 'UN', ?, ?, 'S')"));
    for (int p = 1; p <= count; ++p) {
        const QString description =
            QString::fromUtf16(bases[p % baseCount]) + QLatin1Char(' ') +
            QString::fromUtf16(brands[(p / baseCount) % 10]) +
            QStringLiteral(" %1G").arg(100 * ((p / (baseCount * 10)) % 20 + 1));
        db.execPrepared(insert, {p, description.left(60), p % 97, 1.5 + p % 50});
    }
    // The codes go on from count + 1, after the generated ones. Brand and size come from the two
    // digits of i, so the 36 descriptions all differ: i = 35 takes the sixth brand and 100 * (3 +
    // 1) = 400G.
    for (int i = 0; i < lineCount; ++i)
        db.execPrepared(insert, {count + 1 + i,
                                 QStringLiteral("GELÉIA DE JABUTICABA ") +
                                     QString::fromUtf16(brands[i % 10]) +
                                     QStringLiteral(" %1G").arg(100 * (i / 10 + 1)),
                                 1, 9.9});
    tx.commit();
    if (db.engine() == db::Engine::Postgres)
        tarvo::bench::analisa(db, QStringLiteral("ANALYZE CE_PRODUTOS"));
    return *t;
}

// Milliseconds per search by text and catalogue size, for the summary.
std::map<std::pair<std::string, int>, double> &sizedTimes()
{
    static std::map<std::pair<std::string, int>, double> times;
    return times;
}

void searchBySize(benchmark::State &state, const QString &text, int expectedRows)
{
    const int count = int(state.range(0));
    db::Database &db = sizedDatabase(count).db();
    stock::FiltroConsultaProduto filtro;
    filtro.company = 1;
    filtro.texto = text;
    const stock::ComandoSql command = stock::MontaConsultaProduto(db.dialect(), filtro);
    db::Dataset list(&db, db::Dataset::Kind::Client);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        stock::AbreConsultaProduto(list, command);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count() /
        double(state.iterations());
    // Checked once, after the clock has been read, on the result of the last opening. A negative
    // expectedRows turns the check off.
    if (expectedRows >= 0 && list.RecordCount() != expectedRows) {
        static std::string message;
        message = QStringLiteral("the search found %1 rows, not %2")
                      .arg(list.RecordCount())
                      .arg(expectedRows)
                      .toStdString();
        state.SkipWithError(message.c_str());
    }
    // Google Benchmark calls this function several times, to settle the iteration count and for
    // the repetitions; the fastest call is kept. A new entry starts at 0, which here means not
    // measured yet.
    double &kept = sizedTimes()[{text.toStdString(), count}];
    kept = kept == 0 ? ms : std::min(kept, ms);
    state.counters["rows"] = list.RecordCount();
}

void FewDozenBySize(benchmark::State &state)
{
    searchBySize(state, QStringLiteral("geleia de jabuticaba"), lineCount);
}

// With the smoke run's 100 products the division gives 0, so there the search must find nothing.
void NarrowBySize(benchmark::State &state)
{
    // Every trigram of a generated description is common: 2 products of 10,000, 20 of 100,000.
    searchBySize(state, QStringLiteral("acucar cristal uniao 100g"), int(state.range(0)) / 5000);
}

// The sizes are also the keys main looks up for its summary, so the two places change together. In
// the smoke run both become 100 and share one database.
BENCHMARK(FewDozenBySize)
    ->Unit(benchmark::kMillisecond)
    ->Arg(tarvo::bench::smokeOr<int64_t>(10000, 100))
    ->Arg(tarvo::bench::smokeOr<int64_t>(100000, 100))
    ->MinTime(tarvo::bench::smokeOr(0.5, 0.001))
    ->Repetitions(tarvo::bench::smokeOr(3, 1));
BENCHMARK(NarrowBySize)
    ->Unit(benchmark::kMillisecond)
    ->Arg(tarvo::bench::smokeOr<int64_t>(10000, 100))
    ->Arg(tarvo::bench::smokeOr<int64_t>(100000, 100))
    ->MinTime(tarvo::bench::smokeOr(0.5, 0.001))
    ->Repetitions(tarvo::bench::smokeOr(3, 1));

// The prefix keeps the benchmark names of the two sets apart; printRatios has to put together the
// same names to find the results.
void registerSet(const char *prefix, Set set)
{
    const std::string p(prefix);
    for (const auto &[name, run] :
         {std::pair{"ScanFolded", &ScanFolded}, std::pair{"BroadSearch", &BroadSearch},
          std::pair{"NarrowSearch", &NarrowSearch}})
        benchmark::RegisterBenchmark((p + name).c_str(), run, set)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(tarvo::bench::smokeOr(1.0, 0.001))
            ->Repetitions(tarvo::bench::smokeOr(3, 1));
}

void printRatios(const tarvo::bench::RatioReporter &reporter, const std::string &p)
{
    reporter.printRatio(p + "BroadSearch", p + "ScanFolded");
    reporter.printRatio(p + "NarrowSearch", p + "ScanFolded");
}

} // namespace

int main(int argc, char **argv)
{
    const bool full = bench::fullSizeRequested(argc, argv);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    registerSet("", &smallSet);
    smallSet(); // built before timing
    if (full) {
        registerSet("FullSize_", &fullSize);
        fullSize();
    }
    tarvo::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("%s, small set: %d products\n", qPrintable(smallSet().dialect().name()),
                productCount);
    printRatios(reporter, "");
    if (full) {
        std::printf("full size: the same %d products and %d more\n", productCount,
                    bench::LargeDatabaseSize::products);
        printRatios(reporter, "FullSize_");
    }
    benchmark::Shutdown();
    for (const char *text : {"geleia de jabuticaba", "acucar cristal uniao 100g"}) {
        // A text that was not measured at a size reads as 0, as after a filter or in the smoke
        // run; its line is then left out, which also avoids dividing by zero. The catalogue grows
        // tenfold between the two: a ratio near 10 means time in proportion to it, near 1 time
        // that hardly depends on it.
        const double small = sizedTimes()[{text, 10000}];
        const double large = sizedTimes()[{text, 100000}];
        if (small > 0 && large > 0)
            std::printf("\"%s\": %.2f ms over 10,000 products, %.2f ms over 100,000; ratio %.2f\n",
                        text, small, large, large / small);
    }
    // The static holder would otherwise destroy the database after main has returned, with the
    // application object already gone. Without a full-size run it is empty and this does nothing.
    largeDatabase().reset();
    return reporter.exitCode();
}
