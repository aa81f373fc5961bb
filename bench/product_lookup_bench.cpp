// The product lookup's broad description search ("acucar", one product in 25, with likeness)
// on 50,000 generated products with accented descriptions, through the lookup's own statement
// (every result column, the display code, the stock) and the stock module's dataset, beside
// the plain folded search of the short lookup measured in the same run as the baseline. On
// SQLite, or on PostgreSQL when TARVO_TEST_ENGINE=postgres (tools/with-postgres).

#include "bench/smoke.h"
#include "bench/statistics.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "pricing/pricing_schema.h"
#include "pricing/product_lookup_query.h"
#include "stock/product_query.h"
#include "stock/stock_schema.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

using namespace tarvo;

namespace {

// Keep this a multiple of the 25 base descriptions: check expects productCount / 25 matches, which
// is 2,000 for 50,000 products and 8 for 200.
const int productCount = tarvo::bench::smokeOr(50000, 200);

// The position matters: the sugar entry has index 0, so it goes to the products whose code divides
// by 25. Another base that matches "acucar" would break the count in check.
const char16_t *const bases[] = {
    u"AÇÚCAR CRISTAL", u"FEIJÃO CARIOCA",   u"CAFÉ TORRADO",     u"MAÇÃ FUJI",
    u"PÃO DE FORMA",   u"LINGUIÇA TOSCANA", u"ÓLEO DE SOJA",     u"AÇAÍ POLPA",
    u"CHÁ MATE",       u"LEITE INTEGRAL",   u"ARROZ AGULHINHA",  u"MACARRÃO ESPAGUETE",
    u"SABÃO EM PÓ",    u"PAPEL HIGIÊNICO",  u"FARINHA DE TRIGO", u"MILHO PIPOCA",
    u"SALSICHA",       u"REQUEIJÃO",        u"MANTEIGA",         u"ATUM",
    u"FÓSFORO",        u"ÁGUA MINERAL",     u"SUCO DE LIMÃO",    u"BISCOITO MAISENA",
    u"CREME DENTAL"};
constexpr int baseCount = int(sizeof(bases) / sizeof(bases[0]));
// The generator below takes the brand index modulo a literal 10, so this list must keep ten
// entries.
const char16_t *const brands[] = {u"UNIÃO",    u"CAMIL",   u"PILÃO",    u"NESTLÉ",     u"SADIA",
                                  u"PERDIGÃO", u"QUALITÁ", u"TIO JOÃO", u"DONA BENTA", u"PIRAQUÊ"};

// Creates and fills the database on first use, then hands out the same one. The call in main comes
// before the benchmarks run, which keeps the inserts out of their times.
testing::TestDatabase &database()
{
    static std::unique_ptr<testing::TestDatabase> t = [] {
        auto made = std::make_unique<testing::TestDatabase>(std::initializer_list<void (*)()>{
            app::registerAppSchema, stock::registerStockSchema, pricing::registerPricingSchema});
        db::Database &db = made->db();
        db::Transaction tx(db);
        QSqlQuery insert = db.prepare(QStringLiteral(
            "INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, ESTOQUE, VR_VENDA, "
            "INC_ICM) VALUES (1, ?, ?, 'UN', ?, ?, 'S')"));
        for (int p = 1; p <= productCount; ++p) {
            // Base, brand and weight turn like the wheels of a counter. Product 275: base 275 % 25
            // = 0, brand 11 % 10 = 1, weight 100 x (1 + 1), giving "AÇÚCAR CRISTAL CAMIL 200G".
            // The combinations repeat after 25 x 10 x 20 = 5,000 products, so a full catalogue
            // holds each description ten times.
            const QString description =
                QString::fromUtf16(bases[p % baseCount]) + QLatin1Char(' ') +
                QString::fromUtf16(brands[(p / baseCount) % 10]) +
                QStringLiteral(" %1G").arg(100 * ((p / (baseCount * 10)) % 20 + 1));
            // Cuts the description to 60 characters; stock runs from 0 to 96 and the price from
            // 1.50 to 50.50.
            db.execPrepared(insert, {p, description.left(60), p % 97, 1.5 + p % 50});
        }
        tx.commit();
        // Products are the one table filled here, so the statistics are limited to it.
        if (db.engine() == db::Engine::Postgres)
            tarvo::bench::analisa(db, QStringLiteral("ANALYZE CE_PRODUTOS"));
        return made;
    }();
    return *t;
}

// Accepts a result when it has the expected number of rows and the current one is a sugar product.
// The count is tested first, so the field is not read when the count is wrong, as with an empty
// list.
void check(benchmark::State &state, db::Dataset &list)
{
    if (list.RecordCount() != productCount / baseCount ||
        !list.FieldByName(QStringLiteral("DESCRICAO"))
             .AsString()
             .startsWith(QString::fromUtf16(u"AÇÚCAR CRISTAL "))) {
        // Static, to keep the text alive beyond this call.
        static std::string message;
        message = QStringLiteral("the search found %1 rows").arg(list.RecordCount()).toStdString();
        state.SkipWithError(message.c_str());
    }
}

// Baseline: the short lookup's folded search by description.
void PlainFoldedSearch(benchmark::State &state)
{
    db::Database &db = database().db();
    stock::FiltroConsultaProduto filtro;
    filtro.company = 1;
    filtro.texto = QStringLiteral("acucar");
    // The statement is composed once, outside the loop, so the time covers opening the list and
    // checking it, not building the SQL.
    const stock::ComandoSql command = stock::MontaConsultaProduto(db.dialect(), filtro);
    db::Dataset list(&db, db::Dataset::Kind::Client);
    for (auto _ : state) {
        // The same dataset is opened again in each pass with the unaccented word, which has to
        // find the accented "AÇÚCAR".
        stock::AbreConsultaProduto(list, command);
        check(state, list);
    }
    // Read after the loop, so it reports the rows of the last pass.
    state.counters["rows"] = list.RecordCount();
}

void LookupBroadSearch(benchmark::State &state)
{
    db::Database &db = database().db();
    pricing::EntradaPesquisa e;
    e.company = 1;
    e.texto = QStringLiteral("acucar");
    // Switches on the likeness search; the text and company are the same as in the baseline, and
    // check demands the same number of rows from both.
    e.semelhanca = true;
    const stock::ComandoSql command = pricing::MontaPesquisaProdutos(db.dialect(), e);
    db::Dataset list(&db, db::Dataset::Kind::Client);
    for (auto _ : state) {
        stock::AbreConsultaProduto(list, command);
        check(state, list);
    }
    state.counters["rows"] = list.RecordCount();
}

// The library chooses the number of passes to fill the minimum time, one second in a full run, and
// repeats the measurement three times. Both searches need equal settings to be read side by side.
BENCHMARK(PlainFoldedSearch)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(tarvo::bench::smokeOr(1.0, 0.001))
    ->Repetitions(tarvo::bench::smokeOr(3, 1));
BENCHMARK(LookupBroadSearch)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(tarvo::bench::smokeOr(1.0, 0.001))
    ->Repetitions(tarvo::bench::smokeOr(3, 1));

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The first call to database() happens here, so the products are in place before anything is
    // measured.
    std::printf("%s, %d products\n", qPrintable(database().db().dialect().name()), productCount);
    // Uses the library's standard report: the two searches are printed next to each other, with no
    // ratio computed and no target tested.
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
