// The order list's query over 20,000 open orders of 2,000 customers (three items each, of 5,000
// products; a fifth of the customers under credit control, with open and overdue titles), read
// whole into the list's dataset as the window does: with both weight sums, and with both sums
// and the "Regra Créd." filter (FN_VALIDACREDITO per order), against the baseline of a plain
// select of the same orders into a dataset (all their columns, and only the order columns the
// list shows), in the same run. SQLite, or PostgreSQL when
// TARVO_TEST_ENGINE=postgres and the PG* variables name a server (as tools/with-postgres sets
// them). Prints the ratios after the runs; with --full (or TARVO_BENCH_FULL=1) the same again
// over the full-size database (bench/large_database.h, its orders all invoiced), the ratios of
// both sets at the end.

#include "bench/large_database.h"
#include "bench/ratio_reporter.h"
#include "bench/smoke.h"
#include "bench/statistics.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "pricing/pricing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/consulta_pedidos.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace tarvo;

namespace {

// fill() creates this many orders and the benchmarks expect exactly as many rows back, so both
// must use the same constant.
const int orderCount = tarvo::bench::smokeOr(20000, 100);
const int customerCount = tarvo::bench::smokeOr(2000, 20);
const int productCount = tarvo::bench::smokeOr(5000, 50);
constexpr int itemsPerOrder = 3;
// A fixed "now" for the credit rule, so the overdue titles are the same whatever day the benchmark
// runs. It must stay inside the range of first due dates that fill() writes.
const QDateTime agora(QDate(2026, 12, 18), QTime(10, 30));

// Every value comes from the row number through remainders, with no random source, so each run and
// each set holds the same rows. One transaction covers it all, which spares a commit per insert.
void fill(db::Database &db)
{
    db::Transaction tx(db);
    db.exec(QStringLiteral("INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO) VALUES (1, 1, "
                           "'CURITIBA'), (1, 2, 'LONDRINA')"));
    db.exec(QStringLiteral("INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, TIPO, ATIVO) "
                           "VALUES (1, 1, 'VENDA', 'S', 'S')"));
    db.exec(QStringLiteral("INSERT INTO CE_SETORESTOQUE (COD_EMP, COD_SET, DESCRICAO, "
                           "CONS_SEPARACAOCXAPAL) VALUES (1, 1, 'PALETES', 'S'), (1, 2, "
                           "'MIUDEZAS', 'N')"));
    for (int v = 1; v <= 20; ++v)
        db.exec(QStringLiteral("INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO) VALUES "
                               "(1, ?, ?, 'S')"),
                {v, QStringLiteral("VENDEDOR %1").arg(v)});
    QSqlQuery produto = db.prepare(QStringLiteral(
        "INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, COD_SET, PESO_BRUTO, "
        "PESO_LIQ) VALUES (1, ?, ?, 'UN', ?, ?, ?)"));
    // Even products go to sector 1 and odd ones to sector 2, whose separation flags differ.
    // Weights repeat every 17 products: product 16 weighs 5.0 gross and 4.9 net, product 17 is
    // back to 1.0 and 0.9.
    for (int p = 1; p <= productCount; ++p)
        db.execPrepared(produto, {p, QStringLiteral("PRODUTO %1").arg(p), 1 + p % 2,
                                  1.0 + p % 17 * 0.25, 0.9 + p % 17 * 0.25});
    QSqlQuery cliente = db.prepare(QStringLiteral(
        "INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, CIDADE, BAIRRO, "
        "FLAG, CLIQTDTITVCDBLQ, CLIVLRLIMCRD) VALUES (1, ?, ?, ?, ?, 'CENTRO', ?, ?, ?)"));
    QSqlQuery titulo = db.prepare(QStringLiteral(
        "INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI, SITUACAO) "
        "VALUES (1, 1, ?, 'DUP', '1', ?, 'A')"));
    QSqlQuery parcela = db.prepare(QStringLiteral(
        "INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA, DT_VECTO, "
        "VR_PAR) VALUES (1, 1, ?, 'DUP', '1', ?, ?, 250)"));
    int numeroTitulo = 0;
    for (int c = 1; c <= customerCount; ++c) {
        // Customers 5, 10, 15 and so on: 400 of the 2,000. Only these get a limit of 1500, which
        // equals their open total of 3 titles x 2 instalments x 250.
        const bool controlado = c % 5 == 0;
        db.execPrepared(cliente, {c, QStringLiteral("CLIENTE %1 LTDA").arg(c),
                                  QStringLiteral("CLIENTE %1").arg(c), 1 + c % 2,
                                  controlado ? QStringLiteral("S") : QStringLiteral("N"),
                                  controlado ? 3 : 0, controlado ? 1500.0 : 0.0});
        // Every customer has titles; the controlled ones' decide the rule.
        for (int t = 0; t < 3; ++t) {
            // Incremented here, before the instalments below use the same number. Titles are
            // numbered across customers: customer 1 has 1 to 3, customer 2 has 4 to 6.
            db.execPrepared(titulo, {++numeroTitulo, c});
            // First due dates run from 1 November 2026 to 29 January 2027, around agora. Customer
            // 5 falls due on 6 November, so its three titles are overdue; customer 50 falls due on
            // 21 December, so none is. This mix lets the credit rule refuse only part of the
            // orders.
            db.execPrepared(
                parcela, {numeroTitulo, 1, QDateTime(QDate(2026, 11, 1).addDays(c % 90), QTime())});
            // Due in January 2027, after agora for every customer: open but not overdue.
            db.execPrepared(
                parcela, {numeroTitulo, 2, QDateTime(QDate(2027, 1, 1).addDays(c % 30), QTime())});
        }
    }
    QSqlQuery pedido = db.prepare(QStringLiteral(
        "INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, SITUACAO, "
        "STATUS_PED, TIPO_MOVTO, VR_PEDIDO, DATA, DT_ENTREGA, OBS) VALUES (1, ?, 1, ?, ?, ?, 'D', "
        "1, ?, ?, ?, ?)"));
    QSqlQuery endereco = db.prepare(QStringLiteral(
        "INSERT INTO PV_PEDIDO_ENDERECO (COD_EMP, COD_PED, CIDADE) VALUES (1, ?, ?)"));
    QSqlQuery item = db.prepare(QStringLiteral(
        "INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, CANCELADO) VALUES (1, ?, "
        "?, ?, ?, 'N')"));
    // The same three situations that the plain selects ask for, so no order is left out of their
    // count.
    static const char *const situacoes[] = {"A", "S", "P"};
    for (int o = 1; o <= orderCount; ++o) {
        // Spreads the orders evenly, ten to a customer at full counts: order 1 goes to customer 2,
        // and order 2000 wraps round to customer 1.
        const int c = 1 + o % customerCount;
        db.execPrepared(pedido, {o, c, 1 + o % 20, QString::fromLatin1(situacoes[o % 3]),
                                 100.0 + o % 900, QDateTime(QDate(2026, 12, 1), QTime(8, 0)),
                                 QDateTime(QDate(2026, 12, 20), QTime()),
                                 o % 7 == 0 ? QStringLiteral("ENTREGAR CEDO") : QString()});
        // Same formula as the customer's own city, so the two agree.
        db.execPrepared(endereco, {o, 1 + c % 2});
        // The step of 13 gives an order three different products: order 1 has 21, 34 and 47. The
        // product code is bound as text here, while CE_PRODUCTS is filled with a number.
        for (int i = 1; i <= itemsPerOrder; ++i)
            db.execPrepared(item, {o, i, QString::number(1 + (o * 7 + i * 13) % productCount),
                                   1 + (o + i) % 5});
    }
    tx.commit();
}

void prepare(db::Database &db)
{
    db::TRyApplicationContextCompanyData company;
    // Company 1 is the one in every insert above and in every query below; a different code here
    // would not match the data.
    company.companyCode = 1;
    db::TRyApplicationContext::SetCompanyData(company);
    fill(db);
    // Run after fill(), so the planner's statistics describe the filled tables.
    if (db.engine() == db::Engine::Postgres)
        tarvo::bench::analisa(db, QStringLiteral("ANALYZE"));
}

// Each set's database, made the session's connection when asked for.
const std::initializer_list<void (*)()> kSchemas{app::registerAppSchema,
                                                 commercial::registerCommercialSchema,
                                                 stock::registerStockSchema,
                                                 sales::registerSalesSchema,
                                                 pricing::registerPricingSchema,
                                                 receivables::registerReceivablesSchema,
                                                 logistics::registerLogisticsSchema};

db::Database &smallSet()
{
    static std::unique_ptr<tarvo::testing::TestDatabase> t = [] {
        auto made = std::make_unique<tarvo::testing::TestDatabase>(kSchemas);
        prepare(made->db());
        return made;
    }();
    // Outside the initializer on purpose: it runs at every call, because fullSize() may have
    // pointed the session at the other database in between.
    db::TRyApplicationContext::SetConnections(&t->db());
    return t->db();
}

// Kept apart from fullSize() so that main() can destroy the database without building it first.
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
        // Adds the same customers, products and open orders as in the small set, so both sets
        // should return the same rows and differ in the volume around them.
        prepare(large->db());
    }
    db::TRyApplicationContext::SetConnections(&large->db());
    return large->db();
}

using Set = db::Database &(*)();

// Walks the whole dataset and reads the first field of each row, so the time includes stepping
// through the rows and not only opening the query. A row counts only if that field is above zero.
int readAll(db::Dataset &d)
{
    int n = 0;
    for (d.First(); !d.Eof(); d.Next())
        n += d.Fields(0).AsInteger() > 0 ? 1 : 0;
    return n;
}

void PlainSelect(benchmark::State &state, Set set)
{
    // Obtained before the loop, so neither building the set nor switching the connection is timed.
    // Each iteration then opens a new dataset and reuses no rows from the last.
    db::Database &db = set();
    for (auto _ : state) {
        db::Dataset d(db);
        d.setSql(QStringLiteral("SELECT * FROM PV_PEDIDO PED WHERE PED.COD_EMP = ? AND "
                                "PED.SITUACAO IN ('A', 'S', 'P') ORDER BY PED.COD_EMP, "
                                "PED.COD_PED"));
        d.setParams({1});
        d.Open();
        // A wrong count means the baseline and the list no longer read the same orders, and their
        // ratio would mean nothing.
        if (readAll(d) != orderCount)
            state.SkipWithError("wrong row count");
    }
}

// The same orders with only the order's own columns the list shows: the narrower baseline.
void PlainSelectListColumns(benchmark::State &state, Set set)
{
    db::Database &db = set();
    for (auto _ : state) {
        db::Dataset d(db);
        d.setSql(QStringLiteral(
            "SELECT PED.COD_PED, PED.DATA, PED.COD_CLI, PED.DT_ENTREGA, PED.DATA_HORA_CADASTRO, "
            "PED.DT_CADASTRO_PDA, PED.DT_SINCRONIZACAO_PDA, PED.ID_PDA, PED.COD_PEDIDO_PDA, "
            "PED.PED_BLOQUEADO_TPMOVTO, PED.SITUACAO, PED.SP_PED_CPLT, PED.STATUS_PED, PED.OBS, "
            "PED.VR_PEDIDO FROM PV_PEDIDO PED WHERE PED.COD_EMP = ? AND PED.SITUACAO IN ('A', "
            "'S', 'P') ORDER BY PED.COD_EMP, PED.COD_PED"));
        d.setParams({1});
        d.Open();
        if (readAll(d) != orderCount)
            state.SkipWithError("wrong row count");
    }
}

void ListWithWeights(benchmark::State &state, Set set)
{
    db::Database &db = set();
    // The SQL is built once, outside the loop: the timing covers opening and reading the list, not
    // composing its text. The empty filter keeps all the orders.
    const sales::ConsultaSql consulta =
        sales::MontaConsultaPedidos(db.dialect(), 1, {}, QString(), false);
    for (auto _ : state) {
        db::Dataset d(db);
        sales::ReabreListaPedidos(d, consulta);
        if (readAll(d) != orderCount)
            state.SkipWithError("wrong row count");
    }
}

void ListWithWeightsAndCreditRule(benchmark::State &state, Set set)
{
    db::Database &db = set();
    sales::FiltroPedidos f;
    f.bloqueadoCredito = true;
    // Without this fixed moment the number of refused orders could change with the date of the
    // run.
    f.agora = agora;
    const sales::ConsultaSql consulta =
        sales::MontaConsultaPedidos(db.dialect(), 1, f, QString(), false);
    int rows = 0;
    for (auto _ : state) {
        db::Dataset d(db);
        sales::ReabreListaPedidos(d, consulta);
        rows = readAll(d);
        // The expected count is not fixed here, only its bounds: with 0 rows or all 20,000 the
        // filter would have separated nothing, and the time would not represent the rule at work.
        if (rows == 0 || rows == orderCount)
            state.SkipWithError("the rule should refuse some orders, not all");
    }
    // Rows kept by the filter in the last iteration.
    state.counters["refused"] = rows;
}

void registerSet(const char *prefix, Set set)
{
    const std::string p(prefix);
    // The four functions share one signature, so a single loop registers them with the set as an
    // extra argument. printRatios() builds the same names from prefix and function, so a rename
    // must be made in both places.
    for (const auto &[name, run] :
         {std::pair{"PlainSelect", &PlainSelect},
          std::pair{"PlainSelectListColumns", &PlainSelectListColumns},
          std::pair{"ListWithWeights", &ListWithWeights},
          std::pair{"ListWithWeightsAndCreditRule", &ListWithWeightsAndCreditRule}})
        benchmark::RegisterBenchmark((p + name).c_str(), run, set)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(tarvo::bench::smokeOr(1.0, 0.001))
            ->Repetitions(tarvo::bench::smokeOr(5, 1));
}

void printRatios(const tarvo::bench::RatioReporter &reporter, const std::string &p)
{
    // The first name is the measured query and the second the baseline it is compared with. Each
    // list query is set against the wide select and then the narrow one.
    reporter.printRatio(p + "ListWithWeights", p + "PlainSelect");
    reporter.printRatio(p + "ListWithWeightsAndCreditRule", p + "PlainSelect");
    reporter.printRatio(p + "ListWithWeights", p + "PlainSelectListColumns");
    reporter.printRatio(p + "ListWithWeightsAndCreditRule", p + "PlainSelectListColumns");
}

} // namespace

int main(int argc, char **argv)
{
    // Read before benchmark::Initialize, which removes from argv the flags it recognizes.
    const bool full = bench::fullSizeRequested(argc, argv);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Registration stores only the function pointer; the database is built by the direct call that
    // follows.
    registerSet("", &smallSet);
    smallSet(); // built before timing
    if (full) {
        registerSet("FullSize_", &fullSize);
        // Leaves the session on the large database. The small set's benchmarks still run on their
        // own, since each calls its set function first.
        fullSize();
    }
    // Receives the results as the benchmarks run, so the ratios can be printed only after
    // RunSpecifiedBenchmarks returns.
    tarvo::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("%s, small set: %d open orders\n", qPrintable(smallSet().dialect().name()),
                orderCount);
    printRatios(reporter, "");
    if (full) {
        std::printf("full size: the same %d open orders among %d invoiced ones\n", orderCount,
                    bench::LargeDatabaseSize::orders);
        printRatios(reporter, "FullSize_");
    }
    // The session must let go of its connection before the databases go: the large one on the next
    // line, the small one with the statics after main(). Otherwise the context would keep a
    // pointer to a destroyed object.
    db::TRyApplicationContext::SetConnections(nullptr);
    // Destroyed here, while the application object still exists; without --full the pointer is
    // empty and this does nothing.
    largeDatabase().reset();
    return reporter.exitCode();
}
