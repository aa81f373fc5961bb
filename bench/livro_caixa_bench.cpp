// The cash book's balance walk (type 0 of the holder balance) over 200,000 entries of one holder
// after its last closing, against a plain select of the same rows in the same run: the ratio is
// the walk's cost (target: under 2). On SQLite, or on PostgreSQL when TARVO_TEST_ENGINE=postgres
// and the PG* variables name a server (as tools/with-postgres sets them).

#include "bench/ratio_reporter.h"
#include "bench/smoke.h"
#include "bench/statistics.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "treasury/tdm_caixa_e_bancos.h"
#include "treasury/treasury_schema.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace tarvo;

namespace {

// Entries of holder 3 alone; the load writes twice as many rows. TypeZero compares its row count
// with this number, so a change in how rows are shared between the holders must keep it true.
const int entryCount = tarvo::bench::smokeOr(200000, 200);

// The first call creates and fills the database through the static's initialiser; later calls
// return the same one, so both benchmarks read identical rows.
testing::TestDatabase &database()
{
    static std::unique_ptr<testing::TestDatabase> t = [] {
        auto made = std::make_unique<testing::TestDatabase>(
            std::initializer_list<void (*)()>{app::registerAppSchema,
                                              treasury::registerTreasurySchema});
        db::Database &db = made->db();
        // One transaction spans the whole load, so the 400,000 inserts don't each pay for a commit
        // of their own.
        db::Transaction tx(db);
        db.exec(QStringLiteral("INSERT INTO CX_PORTADOR (COD_EMP, COD_FIL, COD_PORT, DESCRICAO)"
                               " VALUES (1, 1, 3, 'CAIXA'), (1, 1, 4, 'BANCO')"));
        db.exec(QStringLiteral("INSERT INTO CX_CONTAS (COD_EMP, COD_FIL, COD_CTA, DESCRICAO,"
                               " DEB_CRED) VALUES (1, 1, '1.01', 'VENDAS', 'C'),"
                               " (1, 1, '2.01', 'DESPESAS', 'D')"));
        // The closing is dated the day before the earliest entry, so every entry falls after it
        // and the walk has the full set to go through.
        db.exec(QStringLiteral("INSERT INTO CX_FECHAMENTO (COD_EMP, COD_FIL, COD_PORT, DATA, SALDO)"
                               " VALUES (1, 1, 3, ?, 1000)"),
                {QDate(2023, 12, 31)});
        QSqlQuery insert = db.prepare(QStringLiteral(
            "INSERT INTO CX_MOVIMENTO (SEQ, COD_EMP, COD_FIL, COD_PORT, COD_CTA, DATA, VR_MOVIM,"
            " DEB_CRED, TIPO_MOVTO, HISTORICO) VALUES (?, 1, 1, ?, ?, ?, ?, ?, 'N', ?)"));
        // The box's entries and, as many again, the bank's: the walk must pick its holder.
        for (int i = 1; i <= 2 * entryCount; ++i) {
            // Two entries in three are credits, and account and letter change together to agree
            // with CX_CONTAS. For example, i = 3 gives holder 3 a debit of 3.25 on 2.01, dated
            // 2024-01-02, and i = 4 gives holder 4 a credit of 4.25 on 1.01, dated 2024-01-03.
            const bool credito = i % 3 != 0;
            db.execPrepared(insert, {i, i % 2 ? 3 : 4, credito ? QStringLiteral("1.01") : QStringLiteral("2.01"),
                                     QDate(2024, 1, 1).addDays((i / 2) % 365).startOfDay(),
                                     double(i % 500) + 0.25, credito ? QStringLiteral("C") : QStringLiteral("D"),
                                     QStringLiteral("LANCAMENTO %1").arg(i)});
        }
        tx.commit();
        if (db.engine() == db::Engine::Postgres)
            tarvo::bench::analisa(db, QStringLiteral("ANALYZE CX_MOVIMENTO"));
        return made;
    }();
    return *t;
}

void TypeZero(benchmark::State &state)
{
    db::Database &db = database().db();
    qsizetype rows = 0;
    for (auto _ : state) {
        // Only the size of the result is kept, but the call builds the whole result on each
        // iteration, and that is what gets timed.
        rows = treasury::SP_ERP_CONSCXMOVIMSALDO(
                   db, {.PCOD_EMP = 1,
                        .PCOD_FIL = 1,
                        .PCOD_PORT = 3,
                        .PDT_INI = QDate(2024, 1, 1).startOfDay(),
                        .PDT_FIM = QDate(2024, 12, 31).startOfDay(),
                        .PFILTRO = QStringLiteral("%"),
                        .PTIPO = 0})
                   .size();
        // Expects exactly one row per entry, with none for the opening balance. A walk that
        // dropped rows or took in holder 4's would make the ratio meaningless, so it is reported
        // as an error.
        if (rows != entryCount)
            state.SkipWithError("the walk did not read every entry of the holder");
    }
    state.counters["rows"] = double(rows);
}

// Baseline: the same rows and columns read, each value once, with no balance.
void PlainSelect(benchmark::State &state)
{
    db::Database &db = database().db();
    for (auto _ : state) {
        // No date condition is needed to match the walk's rows, since all of holder 3's entries
        // lie in its period.
        QSqlQuery q = db.exec(QStringLiteral(
            "SELECT M.SEQ, M.DATA, M.COD_CTA, C.DESCRICAO, M.HISTORICO, M.VR_MOVIM, M.DEB_CRED,"
            " M.ID_EXTRATO, M.TIPO_MOVTO, M.USUARIO_CAD, M.DT_HORA_CAD, M.USUARIO_ALT,"
            " M.DT_HORA_ALT, M.FLAG_CONCILIACAO, M.ID_CONC, M.COD_BAIXA FROM CX_MOVIMENTO M"
            " LEFT JOIN CX_CONTAS C ON C.COD_EMP = M.COD_EMP AND C.COD_FIL = M.COD_FIL AND"
            " C.COD_CTA = M.COD_CTA WHERE M.COD_EMP = 1 AND M.COD_FIL = 1 AND M.COD_PORT = 3"
            " ORDER BY M.DATA, M.SEQ"));
        // The bound of 16 is the number of columns selected above; change both together.
        while (q.next())
            for (int c = 0; c < 16; ++c)
                benchmark::DoNotOptimize(q.value(c));
    }
}

BENCHMARK(PlainSelect)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(tarvo::bench::smokeOr(1.0, 0.001))
    ->Repetitions(tarvo::bench::smokeOr(3, 1));
BENCHMARK(TypeZero)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(tarvo::bench::smokeOr(1.0, 0.001))
    ->Repetitions(tarvo::bench::smokeOr(3, 1));

} // namespace

int main(int argc, char **argv)
{
    // Qt loads its SQL drivers as plugins, which needs the application object, so it comes before
    // the first database() call.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    database(); // built before timing
    tarvo::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("%s, %d entries of the holder\n", qPrintable(database().db().dialect().name()),
                entryCount);
    // The names must match the registered functions, and the figures exist only once the run above
    // has filled the reporter.
    reporter.printRatio("TypeZero", "PlainSelect");
    benchmark::Shutdown();
    return reporter.exitCode();
}
