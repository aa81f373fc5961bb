// The spreadsheet import of a count: a 15,000-line workbook (code and quantity) over 20,000
// products, read, typed, checked and looked up into the count's items. Against the baseline of
// 15,000 plain bound reads of the same products, one statement each, measured in the same run
// (target: under 3 times). On SQLite, or on PostgreSQL when TARVO_TEST_ENGINE=postgres and the
// PG* variables name a server (as tools/with-postgres sets them).

#include "bench/ratio_reporter.h"
#include "bench/smoke.h"
#include "bench/statistics.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "stock/counting_sheet_import.h"
#include "stock/ry_spreedsheet.h"
#include "stock/ry_spreedsheet_dataset.h"
#include "stock/stock_schema.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <memory>

using namespace tarvo;

namespace {

// Both sides of the comparison meet in codeOfLine: it gives the codes written into the workbook
// and the parameters bound by the plain reads, so they touch the same products in the same order.
// They share one database, seeded on the first call of database() and then kept until exit.
// ImportSheet takes the workbook from file to item list in each iteration, while the baseline only
// steps through single rows. main names the engine before it runs anything, which builds the
// database ahead of the timing, and the ratio is printed once both benchmarks have run.
const int productCount = tarvo::bench::smokeOr(20000, 100);
const int lineCount = tarvo::bench::smokeOr(15000, 50);

int codeOfLine(int line)
{
    return 1 + (line * 7) % productCount;
}

testing::TestDatabase &database()
{
    static std::unique_ptr<testing::TestDatabase> t = [] {
        auto made = std::make_unique<testing::TestDatabase>(std::initializer_list<void (*)()>{
            app::registerAppSchema, invoicing::registerInvoicingSchema,
            inventory::registerInventorySchema, stock::registerStockSchema});
        db::Database &db = made->db();
        // One transaction holds both inserts of every product; otherwise each of the 40,000 would
        // commit by itself.
        db::Transaction tx(db);
        db.exec(QStringLiteral("INSERT INTO CE_PARAMETRO (CUSTO_PROD_TRN_AVULSA_CONTAGEM) VALUES (0)"));
        QSqlQuery product = db.prepare(QStringLiteral(
            "INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, PROCODBAR, VR_COMPRA) "
            "VALUES (1, ?, ?, 'UN', ?, 2.5)"));
        QSqlQuery balance = db.prepare(QStringLiteral(
            "INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) VALUES (1, ?, ?, 20)"));
        for (int p = 1; p <= productCount; ++p) {
            // Product 42 becomes "PRODUTO 00042" with bar code 7890000000042.
            db.execPrepared(product, {p, QStringLiteral("PRODUTO %1").arg(p, 5, 10, QChar(u'0')),
                                      QString::number(7890000000000LL + p)});
            // Each product has a balance under a single COD_FIL, from 1 to 3: product 3 under 1,
            // product 4 under 2, product 5 under 3.
            db.execPrepared(balance, {1 + p % 3, p});
        }
        tx.commit();
        // PostgreSQL plans from collected statistics, so they are taken once the rows are
        // committed and before anything is timed.
        if (db.engine() == db::Engine::Postgres)
            tarvo::bench::analisa(db, QStringLiteral("ANALYZE"));
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        return made;
    }();
    return *t;
}

const QString &workbook()
{
    // Static like the path below, because the directory is deleted with its object: a local one
    // would leave later calls with the path of a file that is gone.
    static QTemporaryDir dir;
    static const QString file = [] {
        const QString path = dir.filePath(QStringLiteral("contagem.xlsx"));
        lxw_workbook *book = workbook_new(QFile::encodeName(path).constData());
        lxw_worksheet *sheet = workbook_add_worksheet(book, "Contagem");
        worksheet_write_string(sheet, 0, 0, "Código", nullptr);
        worksheet_write_string(sheet, 0, 1, "Quantidade", nullptr);
        // Rows count from 0 and row 0 has the headings, so line n lands in row n.
        for (int line = 1; line <= lineCount; ++line) {
            worksheet_write_number(sheet, lxw_row_t(line), 0, codeOfLine(line), nullptr);
            worksheet_write_number(sheet, lxw_row_t(line), 1, line % 10 + 0.5, nullptr);
        }
        // The library writes the xlsx file on closing, so the path is of no use before this call.
        workbook_close(book);
        return path;
    }();
    return file;
}

void ImportSheet(benchmark::State &state)
{
    // Fetched ahead of the loop, so that neither seeding nor writing the workbook is timed.
    testing::TestDatabase &t = database();
    const QString &file = workbook();
    for (auto _ : state) {
        stock::TRySpreedsheet planilha;
        if (!planilha.CarregarArquivo(file)) {
            state.SkipWithError("the workbook did not load");
            break;
        }
        planilha.PlanilhaAtiva().AlterarPrimeiraLinha(stock::kPrimeiraLinhaNomes);
        const auto selected = stock::TRyImportacaoPlanilhaContagem::ValidaDados(
            t.db(), {1, 1, QDate(2026, 3, 15), stock::CampoLocalizacaoProduto::CodigoInterno},
            planilha.PlanilhaAtiva(), {1, 2, -1});
        QList<stock::ItemContagem> items;
        stock::TRyImportacaoPlanilhaContagem::GravaItensTransacao(items, selected.products);
        // No code repeats in the workbook, so one item per line is expected. A run that lost lines
        // ends as an error and not as a fast time.
        if (!selected.success || items.size() != lineCount) {
            state.SkipWithError("the import failed");
            break;
        }
    }
    state.counters["lines"] = lineCount;
}

// Baseline: each line's product read by itself, one bound statement per line.
void PlainProductReads(benchmark::State &state)
{
    testing::TestDatabase &t = database();
    for (auto _ : state) {
        db::Database &db = t.db();
        // Prepared once per iteration and bound again for each line, so parsing is paid once and
        // not 15,000 times.
        QSqlQuery read = db.prepare(QStringLiteral(
            "SELECT COD_PROD, DESCRICAO, PROCODBAR, UNID, VR_COMPRA FROM CE_PRODUTOS "
            "WHERE COD_EMP = 1 AND COD_PROD = ?"));
        int found = 0;
        for (int line = 1; line <= lineCount; ++line) {
            db.execPrepared(read, {codeOfLine(line)});
            found += read.next() ? 1 : 0;
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["lines"] = lineCount;
}

// Wall time is used because PostgreSQL does its work in another process, which this process's CPU
// time would leave out.
BENCHMARK(PlainProductReads)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tarvo::bench::smokeOr<benchmark::IterationCount>(3, 1))
    ->UseRealTime();
BENCHMARK(ImportSheet)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tarvo::bench::smokeOr<benchmark::IterationCount>(3, 1))
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::printf("%s, a %d-line count workbook over %d products\n",
                qPrintable(database().db().dialect().name()), lineCount, productCount);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("ImportSheet", "PlainProductReads");
    benchmark::Shutdown();
    return reporter.exitCode();
}
