// Price list III of 20,000 products in 20 classes printed to PDF by class: the rows through
// SP_ERP_LISTAPRECO3 (as the window runs it) against the baseline of plain statements
// reading the same rows, both laid out by the same report and written to PDF in the same run.
// SQLite, or PostgreSQL when TARVO_TEST_ENGINE=postgres and the PG* variables name a server
// (as tools/with-postgres sets them).

#include "bench/baseline_plan.h"
#include "bench/smoke.h"
#include "bench/statistics.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "framework/db/transaction.h"
#include "framework/report/pdf_output.h"
#include "framework/testing/test_database.h"
#include "pricing/listas_impressas.h"
#include "pricing/pricing_routines.h"
#include "pricing/pricing_schema.h"
#include "stock/stock_schema.h"

#include <QGuiApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace tarvo;

namespace {

// The second figure is the size of a smoke run. Both divide evenly by classCount: 20,000 products
// make 1,000 per class and 100 make 5, so each class has products at either size.
const int productCount = tarvo::bench::smokeOr(20000, 100);
constexpr int classCount = 20;

// The initializer of the static runs on the first call only, and each later call returns the same
// filled database. main makes that first call before the benchmarks run, which keeps the seeding
// out of their times.
testing::TestDatabase &database()
{
    static std::unique_ptr<testing::TestDatabase> t = [] {
        auto made = std::make_unique<testing::TestDatabase>(std::initializer_list<void (*)()>{
            app::registerAppSchema, stock::registerStockSchema, pricing::registerPricingSchema});
        db::Database &db = made->db();
        // One transaction covers the classes, the list and two inserts per product; without it
        // each insert would commit by itself.
        db::Transaction tx(db);
        QSqlQuery classe = db.prepare(
            QStringLiteral("INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES (1, ?, "
                           "?)"));
        // The code is padded to two digits because the classes are later ordered by description as
        // text: "CLASSE 02" comes before "CLASSE 10", while an unpadded "CLASSE 2" would come
        // after it.
        for (int c = 1; c <= classCount; ++c)
            db.execPrepared(classe,
                            {c, QStringLiteral("CLASSE %1").arg(c, 2, 10, QLatin1Char('0'))});
        db.exec(QStringLiteral("INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO, "
                               "ABREVIACAO, DT_VIGENCIA_INICIO, DT_VIGENCIA_FINAL) VALUES (1, "
                               "'L1', 'ATACADO', 'ATAC', '2026-01-01', '2026-12-31')"));
        QSqlQuery product = db.prepare(QStringLiteral(
            "INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, INC_ICM, CLASSE, "
            "ESTOQUE, PE_UNID, PE_QTD) VALUES (1, ?, ?, 'UN', 'S', ?, 10, 'CX', 12)"));
        QSqlQuery item = db.prepare(
            QStringLiteral("INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, "
                           "VR_VENDA, OBS, DESTAQUE) VALUES (1, 'L1', ?, ?, '', ?)"));
        for (int p = 1; p <= productCount; ++p) {
            // The class runs from 1 to classCount, so it names a seeded one: product 1 gets class
            // 2, product 19 class 20 and product 20 class 1. Neighbouring codes fall in different
            // classes, which leaves the ordering by class real work to do.
            db.execPrepared(product,
                            {p, QStringLiteral("PRODUTO DE TESTE %1").arg(p), p % classCount + 1});
            // Prices repeat every 3,000 products: product 1 costs 2.25, product 2,999 costs
            // 2,250.75 and product 3,000 is back at 1.50. Every fiftieth product is highlighted,
            // 400 of 20,000.
            db.execPrepared(item, {p, 1.5 + (p % 3000) * 0.75,
                                   p % 50 == 0 ? QStringLiteral("S") : QStringLiteral("N")});
        }
        tx.commit();
        // PostgreSQL has no statistics on freshly loaded tables until they are analysed, and its
        // planner would have to guess their sizes.
        if (db.engine() == db::Engine::Postgres)
            tarvo::bench::analisa(db, QStringLiteral("ANALYZE"));
        return made;
    }();
    return *t;
}

// Both sides print under this same header. The date is fixed, so the output doesn't depend on the
// day of the run, and it lies within the validity seeded for the list. The order must agree with
// the TIPO given to the routine and with the ORDER BY in plainRows.
pricing::CabecalhoListaPreco cabecalho()
{
    pricing::CabecalhoListaPreco c;
    c.ordem = pricing::OrdemClasses;
    c.hoje = QDate(2026, 3, 15);
    c.fantasia = QStringLiteral("DISTRIBUIDORA EXEMPLO");
    c.lista = QStringLiteral("L1-ATACADO");
    c.filial = QStringLiteral("000-TODAS");
    return c;
}

// The shared second half of both benchmarks, so their difference comes from how the rows were
// obtained. A side that drops or duplicates rows is reported as an error rather than as a time.
void imprime(benchmark::State &state, const db::RowSet &rows, const QString &path)
{
    if (rows.size() != productCount)
        state.SkipWithError("the rows are not the catalogue's");
    report::writePdf(pricing::RelatorioListaPrecoIII(rows, cabecalho()), path);
}

// The routine's query, the layout and the PDF are all timed. The folder is made once outside the
// loop, and each iteration writes to the same path.
void ViaRoutine(benchmark::State &state)
{
    db::Database &db = database().db();
    QTemporaryDir dir;
    for (auto _ : state) {
        const db::RowSet rows =
            pricing::SP_ERP_LISTAPRECO3(db, {.EMPRESA = 1,
                                             .TIPO = pricing::OrdemClasses,
                                             .LISTAPRECO = QStringLiteral("L1"),
                                             .SALDOPOSITIVO = QStringLiteral("N"),
                                             .ITENS = QStringLiteral("9999999999"),
                                             .PCOD_DIV = 0});
        imprime(state, rows, dir.filePath(QStringLiteral("lista.pdf")));
    }
    state.counters["rows"] = productCount;
}

// Baseline: the same columns in the same order from plain statements, the list and its items by
// the list's key and the company's products with their classes in the list's order, put together
// here by the product's code. Joined in one statement, a database never analysed reads all of
// the list's items again for each product (the code a mere filter), and the baseline then costs
// ten times the routine.
db::RowSet plainRows(db::Database &db)
{
    QSqlQuery l = db.exec(QStringLiteral("SELECT DT_VIGENCIA_INICIO, DT_VIGENCIA_FINAL FROM"
                                         " VD_LISTAPRECO WHERE COD_EMP = ? AND COD_LSTPRC = ?"),
                          {1, QStringLiteral("L1")});
    l.next();
    // The dates belong to the list, so they are read once and repeated on every row below.
    const QVariant inicio = l.value(0);
    const QVariant fim = l.value(1);
    QHash<int, QVariantList> items;
    QSqlQuery i = db.exec(QStringLiteral("SELECT COD_PROD, VR_VENDA, OBS, DESTAQUE FROM"
                                         " VD_LISTAPRECO_ITEM WHERE COD_EMP = ? AND"
                                         " COD_LSTPRC = ?"),
                          {1, QStringLiteral("L1")});
    // Keyed by product code, each entry holds the price, OBS and DESTAQUE at positions 0, 1 and 2,
    // which the append below relies on.
    while (i.next())
        items.insert(i.value(0).toInt(), {i.value(1), i.value(2), i.value(3)});
    db::RowSet rows;
    // The names pair with the appended values by position alone: a column added or moved here
    // needs the same change in the append.
    rows.columns = QStringList{QStringLiteral("CODIGO"),
                               QStringLiteral("COD_PROD_EXIBE"),
                               QStringLiteral("PRODUTO"),
                               QStringLiteral("UNIDADE"),
                               QStringLiteral("PE"),
                               QStringLiteral("VR_LISTAPRECO"),
                               QStringLiteral("OBS"),
                               QStringLiteral("GRUPO"),
                               QStringLiteral("DESTAQUE"),
                               QStringLiteral("DT_VIGENCIA_INICIO"),
                               QStringLiteral("DT_VIGENCIA_FINAL")};
    // The code settles ties between equal descriptions. Descriptions sort as text, so within one
    // class product 100 comes before product 20.
    QSqlQuery p =
        db.exec(QStringLiteral("SELECT P.COD_PROD, P.DESCRICAO, P.UNID, P.PE_UNID, C.DESCRICAO FROM"
                               " CE_PRODUTOS P LEFT JOIN CE_CLASSES C ON C.COD_EMP = P.COD_EMP AND"
                               " C.COD_CLASSES = P.CLASSE WHERE P.COD_EMP = ?"
                               " ORDER BY C.DESCRICAO, P.DESCRICAO, P.COD_PROD"),
                {1});
    while (p.next()) {
        const auto item = items.constFind(p.value(0).toInt());
        // Acts as the inner join to the list: a product without an item is left out, and the
        // others keep the query's order.
        if (item == items.cend())
            continue;
        rows.rows.append({p.value(0), p.value(0), p.value(1), p.value(2), p.value(3), item->at(0),
                          item->at(1), p.value(4), item->at(2), inicio, fim});
    }
    return rows;
}

// plainRows is called inside the loop so that its three queries and the matching in memory are
// timed, as the routine is on the other side.
void PlainQuery(benchmark::State &state)
{
    db::Database &db = database().db();
    QTemporaryDir dir;
    for (auto _ : state)
        imprime(state, plainRows(db), dir.filePath(QStringLiteral("lista.pdf")));
    state.counters["rows"] = productCount;
}

// A fixed number of iterations, the same for both benchmarks, since each one prints the whole
// list.
BENCHMARK(PlainQuery)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tarvo::bench::smokeOr<benchmark::IterationCount>(3, 1))
    ->Repetitions(tarvo::bench::smokeOr(3, 1));
BENCHMARK(ViaRoutine)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tarvo::bench::smokeOr<benchmark::IterationCount>(3, 1))
    ->Repetitions(tarvo::bench::smokeOr(3, 1));

} // namespace

// The order matters: the platform is chosen before the application object reads it, that object
// exists before the database is opened, and the baseline is checked before anything is timed.
int main(int argc, char **argv)
{
    // Fonts for the PDF without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    db::Database &db = database().db();
    std::printf("%s, %d products\n", qPrintable(db.dialect().name()), productCount);
    // Given the baseline as a callable and the two large tables it reads. If the check fails, the
    // program ends with 1 and prints no times, since a ratio against a baseline that rereads rows
    // would flatter the routine.
    if (!tarvo::bench::baselineReadsEachRowOnce(
            db, [&db] { plainRows(db); },
            {QStringLiteral("CE_PRODUTOS"), QStringLiteral("VD_LISTAPRECO_ITEM")}))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
