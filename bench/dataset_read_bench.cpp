// Reading every row of a 100,000-row table through Dataset (open, walk, read each field typed)
// against the baseline of a plain forward-only QSqlQuery reading each value, on SQLite, or on
// PostgreSQL when TARVO_TEST_ENGINE=postgres and the PG* variables name a server (as
// tools/with-postgres sets them). Prints the ratio after the runs.

#include "bench/ratio_reporter.h"
#include "bench/smoke.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace tarvo::db;

namespace {

// Both benchmarks run the same SELECT over one table, filled once, and fold every value into an
// integer sum and a floating total, so that no column goes unread. They part in how a value is
// reached: PlainQuery takes it by position from the driver, DatasetRead through a typed field
// object. Dates differ as well, being read as text by the first and as QDate by the second. The
// row count governs the seeding, the check after the walk and the rows per second reported, so
// these stay in step.
const int rowCount = tarvo::bench::smokeOr(100000, 200);

// Integers, text, decimals and dates are all present, so the walk uses each of the typed reads
// AsInteger, AsString, AsFloat and AsDate.
const char *const schema = R"(
CREATE TABLE BENCH_VENDA (
  COD INTEGER NOT NULL,
  COD_CLI INTEGER,
  QTD INTEGER,
  CLIENTE VARCHAR(60),
  PRODUTO VARCHAR(40),
  VALOR NUMERIC(15,2),
  DESCONTO NUMERIC(15,2),
  EMISSAO DATE,
  VENCIMENTO DATE,
  PRIMARY KEY (COD)
);
)";

// The column order matters to PlainQuery, which reads positions 0 to 8; DatasetRead finds its
// fields by name and would not notice a change.
const QString selectSql = QStringLiteral(
    "SELECT COD, COD_CLI, QTD, CLIENTE, PRODUTO, VALOR, DESCONTO, EMISSAO, VENCIMENTO "
    "FROM BENCH_VENDA");

Database &database()
{
    static std::unique_ptr<tarvo::testing::TestDatabase> t = [] {
        auto made = std::make_unique<tarvo::testing::TestDatabase>(QString::fromUtf8(schema));
        Database &db = made->db();
        Transaction tx(db);
        QSqlQuery insert = db.prepare(QStringLiteral(
            "INSERT INTO BENCH_VENDA (COD, COD_CLI, QTD, CLIENTE, PRODUTO, VALOR, DESCONTO, "
            "EMISSAO, VENCIMENTO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        const QDate start(2024, 1, 1);
        // Values repeat in cycles of different lengths and none is null. For i = 1234 the row has
        // COD 1235, COD_CLI 237, QTD 34, VALOR 12.44, DESCONTO 2.10, EMISSAO 19 May 2024 and
        // VENCIMENTO 30 days later.
        for (int i = 0; i < rowCount; ++i) {
            db.execPrepared(insert, {i + 1, i % 997, i % 50,
                                     QStringLiteral("Cliente número %1 Ltda").arg(i % 997),
                                     QStringLiteral("Produto %1").arg(i % 313),
                                     double(i % 100000) / 100 + 0.1, double(i % 7) * 1.05,
                                     start.addDays(i % 365), start.addDays(i % 365 + 30)});
        }
        tx.commit();
        return made;
    }();
    return t->db();
}

void PlainQuery(benchmark::State &state)
{
    Database &db = database();
    for (auto _ : state) {
        QSqlQuery q(db.qt());
        // Has to come before prepare to take effect. It lets the driver drop rows already passed,
        // which keeps the baseline as light as Qt allows.
        q.setForwardOnly(true);
        q.prepare(selectSql);
        q.exec();
        qint64 sum = 0;
        double amounts = 0;
        while (q.next()) {
            sum += q.value(0).toInt() + q.value(1).toInt() + q.value(2).toInt();
            sum += q.value(3).toString().size() + q.value(4).toString().size();
            amounts += q.value(5).toDouble() + q.value(6).toDouble();
            sum += q.value(7).toString().size() + q.value(8).toString().size(); // raw date text
        }
        // Without a use of the totals the compiler could discard the additions that make them.
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(amounts);
    }
    state.SetItemsProcessed(state.iterations() * rowCount);
}

void DatasetRead(benchmark::State &state)
{
    Database &db = database();
    for (auto _ : state) {
        // Created anew in each iteration, so opening, loading and releasing the rows all belong to
        // the measured time.
        Dataset d(db);
        d.setSql(selectSql);
        d.Open();
        // The fields are looked up once after Open and then follow the current row, so the search
        // by name is paid nine times per iteration and not for each row. The references end with
        // the dataset at the close of the iteration.
        Field &cod = d.FieldByName(QStringLiteral("COD"));
        Field &codCli = d.FieldByName(QStringLiteral("COD_CLI"));
        Field &qtd = d.FieldByName(QStringLiteral("QTD"));
        Field &cliente = d.FieldByName(QStringLiteral("CLIENTE"));
        Field &produto = d.FieldByName(QStringLiteral("PRODUTO"));
        Field &valor = d.FieldByName(QStringLiteral("VALOR"));
        Field &desconto = d.FieldByName(QStringLiteral("DESCONTO"));
        Field &emissao = d.FieldByName(QStringLiteral("EMISSAO"));
        Field &vencimento = d.FieldByName(QStringLiteral("VENCIMENTO"));
        qint64 sum = 0;
        double amounts = 0;
        for (d.First(); !d.Eof(); d.Next()) {
            sum += cod.AsInteger() + codCli.AsInteger() + qtd.AsInteger();
            sum += cliente.AsString().size() + produto.AsString().size();
            amounts += valor.AsFloat() + desconto.AsFloat();
            // The day number brings a date into the sum without formatting it as text.
            sum += emissao.AsDate().toJulianDay() + vencimento.AsDate().toJulianDay(); // QDate
        }
        // A dataset that loaded too few rows would look fast, so its count must match what was
        // seeded.
        if (d.RecordCount() != rowCount)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(amounts);
    }
    state.SetItemsProcessed(state.iterations() * rowCount);
}

// Medians of several runs, so that a busy moment of the machine does not decide the ratio.
BENCHMARK(PlainQuery)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(tarvo::bench::smokeOr(1.0, 0.001))
    ->Repetitions(tarvo::bench::smokeOr(5, 1));
BENCHMARK(DatasetRead)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(tarvo::bench::smokeOr(1.0, 0.001))
    ->Repetitions(tarvo::bench::smokeOr(5, 1));

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    database(); // built before timing
    tarvo::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("%s, %d rows\n", qPrintable(database().dialect().name()), rowCount);
    // The names are those BENCHMARK takes from the functions, so renaming a function means
    // changing them here too.
    reporter.printRatio("DatasetRead", "PlainQuery");
    benchmark::Shutdown();
    return reporter.exitCode();
}
