// The register of exits over a month of 20,000 authorised NF-e (three items each) of one branch,
// with the book values their release wrote (SP_ERP_ATUALIZA_LIVRO_SAIDA_PORLANC), as every issued
// invoice has them; TARVO_BENCH_SEM_LIVRO=1 leaves them unwritten, so that the book view works
// each item's values out by its rule:
// - ExitRegisterRoutine: SP_ERP_CONS_LIVRO_SAIDA as the book window runs it, one row per
//   invoice, CFOP and rate;
// - BaselinePlainSelect: one plain SELECT summing the same NF_LANC_ITEM rows of the period.
// The ratio of the first to the second is printed at the end (target: under 3).
// On SQLite, or on PostgreSQL when TARVO_TEST_ENGINE=postgres and the PG* variables name a
// server (as tools/with-postgres sets them).

#include "bench/ratio_reporter.h"
#include "bench/smoke.h"
#include "bench/statistics.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "invoicing/livro_saida.h"
#include "invoicing/livros_fiscais.h"
#include "invoicing/tests/support/fiscal_fixture.h"

#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

using namespace tarvo;

namespace {

const int invoiceCount = tarvo::bench::smokeOr(20000, 50);
constexpr int itemsPerInvoice = 3;
const QDate first(2024, 3, 1);
const QDate last(2024, 3, 31);

testing::TestDatabase &database()
{
    static std::unique_ptr<testing::TestDatabase> t = [] {
        auto made =
            std::make_unique<testing::TestDatabase>(invoicing::testing::FiscalFixture::schemas());
        db::Database &db = made->db();
        invoicing::testing::FiscalFixture::seed(db);
        db::Transaction tx(db);
        QSqlQuery invoice = db.prepare(QStringLiteral(
            "INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, ESPECIE_NF, COD_CLI,"
            " CFOP, DT_EMISSAO, DT_SAIDA, VR_NF, FLAG, NFE_STATUS) VALUES (1, 1, ?, ?, '1', 'NFE',"
            " ?, '5102', ?, ?, ?, 'I', '0')"));
        QSqlQuery item = db.prepare(QStringLiteral(
            "INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, CFOP_NFS,"
            " SIT_TRIB, QTD, VR_TOTAL, ICMS, BC_ICMS, VR_ICMS) VALUES (1, 1, ?, ?, '100', ?, ?,"
            " 1, ?, ?, ?, ?)"));
        for (int n = 1; n <= invoiceCount; ++n) {
            const QDateTime when(first.addDays(n % 31), QTime(8 + n % 10, 0));
            db.execPrepared(invoice, {n, n, 1 + n % 8, when, when, 30.0 * itemsPerInvoice});
            for (int i = 1; i <= itemsPerInvoice; ++i) {
                const double rate = i == 3 ? 12.0 : 18.0;
                db.execPrepared(item,
                                {n, i, i == 2 ? QStringLiteral("6102") : QStringLiteral("5102"),
                                 i == 3 ? QStringLiteral("040") : QStringLiteral("000"), 30.0, rate,
                                 30.0, 30.0 * rate / 100.0});
            }
        }
        // The book's refresh reads each invoice by its entry: with the load's statistics, as a
        // database in use has them (without, the load alone took minutes).
        if (db.engine() == db::Engine::Postgres)
            tarvo::bench::analisa(db, QStringLiteral("ANALYZE"));
        if (!qEnvironmentVariableIsSet("TARVO_BENCH_SEM_LIVRO"))
            invoicing::AtualizaLivroSaidaTotal(db, 1);
        tx.commit();
        if (db.engine() == db::Engine::Postgres)
            tarvo::bench::analisa(db, QStringLiteral("ANALYZE"));
        return made;
    }();
    return *t;
}

void ExitRegisterRoutine(benchmark::State &state)
{
    db::Database &db = database().db();
    qsizetype rows = 0;
    for (auto _ : state)
        rows = invoicing::SP_ERP_CONS_LIVRO_SAIDA(db, {.PCOD_EMP = 1,
                                                       .PCOD_DIV = 1,
                                                       .PDT_INI = first,
                                                       .PDT_FIM = last,
                                                       .PCFOP = QStringLiteral("0000"),
                                                       .PTIPO_DATA = 0})
                   .size();
    if (rows < invoiceCount)
        state.SkipWithError("fewer register lines than invoices");
    state.counters["invoices"] = invoiceCount;
    state.counters["lines"] = static_cast<double>(rows);
}

void BaselinePlainSelect(benchmark::State &state)
{
    db::Database &db = database().db();
    double total = 0;
    for (auto _ : state) {
        QSqlQuery q =
            db.exec(QStringLiteral("SELECT SUM(I.VR_TOTAL), SUM(I.BC_ICMS), SUM(I.VR_ICMS)"
                                   " FROM NF_LANC N JOIN NF_LANC_ITEM I ON I.COD_EMP = N.COD_EMP"
                                   " AND I.COD_DIV = N.COD_DIV AND I.COD_LANC = N.COD_LANC"
                                   " WHERE N.COD_EMP = ? AND N.COD_DIV = ? AND N.DT_EMISSAO >= ?"
                                   " AND N.DT_EMISSAO < ?"),
                    {1, 1, QDateTime(first, QTime(0, 0)), QDateTime(last.addDays(1), QTime(0, 0))});
        if (q.next())
            total = q.value(0).toDouble();
    }
    state.counters["total"] = total;
}

BENCHMARK(BaselinePlainSelect)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tarvo::bench::smokeOr<benchmark::IterationCount>(3, 1))
    ->UseRealTime();
BENCHMARK(ExitRegisterRoutine)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tarvo::bench::smokeOr<benchmark::IterationCount>(3, 1))
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    std::printf("%s, %d invoices of %d items\n", qPrintable(database().db().dialect().name()),
                invoiceCount, itemsPerInvoice);
    tarvo::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.printRatio("ExitRegisterRoutine", "BaselinePlainSelect");
    return reporter.exitCode();
}
