// The NF-e generation run over 1,000 invoices of 10 items of one branch:
// - GeraArquivosNFe: identification, documents written and the invoices updated, as the
//   generation window runs it (the access keys from the scripted component);
// - BaselineSourceRowsOnly: the same 10,000 rows read from SP_NFE_CONSNFPARAXML alone.
// Each run starts from the released invoices (situation '0', no files). On SQLite, or on
// PostgreSQL when TARVO_TEST_ENGINE=postgres and the PG* variables name a server (as
// tools/with-postgres sets them). With --full (or TARVO_BENCH_FULL=1) the same again over the
// full-size database (bench/large_database.h: its 200,000 invoices authorised long ago), the
// ratios of both sets at the end.
//
// Then the peak memory of one run at 100 and at 3,000 pending invoices, each in a process of its
// own (this program again, with --memory-run=N): the resident set's high-water mark, reset
// just before the run.

#include "bench/large_database.h"
#include "bench/ratio_reporter.h"
#include "bench/smoke.h"
#include "bench/statistics.h"
#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/testing/scripted_messages.h"
#include "integrations/integrations_schema.h"
#include "invoicing/invoicing_schema.h"
#include "nfe/nfe_generation.h"
#include "nfe/nfe_schema.h"
#include "nfe/nfe_session.h"
#include "nfe/nfe_source_routines.h"
#include "nfe/nfe_step_log.h"
#include "nfe/tdm_nfe.h"
#include "nfe/tests/support/nfe_fiscal_fixture.h"
#include "nfe/tests/support/nfe_util_double.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace tarvo::nfe::testing;

namespace {

const int invoiceCount = tarvo::bench::smokeOr(1000, 5);
constexpr int itemsPerInvoice = 10;

struct SemLog final : LogEtapaNFe {
    int linhas = 0;
    void AdicionaLog(const QString &, Qt::GlobalColor) override { ++linhas; }
};

// One set: the fixture's rows and its pending invoices, over a database of its own or over the
// large one.
struct Set {
    QTemporaryDir folder;
    std::unique_ptr<bench::LargeDatabase> large;
    std::unique_ptr<NfeFiscalFixture> fixture;
    int first = 0; // the pending invoices' keys
    int last = 0;
    int count = 0;
};

// The fixture's schemas.
const std::initializer_list<void (*)()> kSchemas{app::registerAppSchema,
                                                 commercial::registerCommercialSchema,
                                                 invoicing::registerInvoicingSchema,
                                                 registerNfeSchema,
                                                 stock::registerStockSchema,
                                                 sales::registerSalesSchema,
                                                 catalogue::registerCatalogueSchema,
                                                 integrations::registerIntegrationsSchema,
                                                 receivables::registerReceivablesSchema};

void addPending(Set &set, int count)
{
    NfeFiscalFixture &f = *set.fixture;
    // The fixture's first customer.
    const int customer =
        f.db().scalar(QStringLiteral("SELECT MAX(COD_CLI) FROM TCLIENTES")).toInt();
    for (int n = 0; n < count; ++n) {
        FixtureInvoice invoice;
        invoice.codCli = customer;
        for (int i = 0; i < itemsPerInvoice; ++i) {
            FixtureItem item;
            item.produto =
                i % 2 ? QStringLiteral("7891000100103") : QStringLiteral("7891000100110");
            item.qtd = 1 + i;
            item.vrUnit = 2.5 + i;
            invoice.items << item;
        }
        invoice.parcelas = {{1, 100, QDate(2024, 6, 2)}, {2, 100, QDate(2024, 7, 2)}};
        const int lanc = f.addInvoice(invoice);
        if (n == 0)
            set.first = lanc;
        set.last = lanc;
    }
    set.count = count;
    if (f.db().engine() == db::Engine::Postgres)
        tarvo::bench::analisa(f.db(), QStringLiteral("ANALYZE"));
}

Set &smallSet()
{
    static Set set;
    if (!set.fixture) {
        set.fixture = std::make_unique<NfeFiscalFixture>(set.folder.path());
        addPending(set, invoiceCount);
    }
    return set;
}

Set &fullSize()
{
    static Set set;
    if (!set.fixture) {
        set.large = std::make_unique<bench::LargeDatabase>(kSchemas);
        set.fixture = std::make_unique<NfeFiscalFixture>(set.folder.path(), set.large->db());
        addPending(set, invoiceCount);
    }
    return set;
}

using SetOf = Set &(*)();

// Back to the released invoices of the set, without their files.
void reinicia(Set &set)
{
    set.fixture->db().exec(
        QStringLiteral("UPDATE NF_LANC SET NFE_SITUACAO = '0' WHERE COD_LANC BETWEEN ? AND ?"),
        {set.first, set.last});
    QDir dir(set.folder.path());
    for (const QString &name : dir.entryList({QStringLiteral("NFEPENDE_*")}, QDir::Files))
        dir.remove(name);
}

void check(benchmark::State &state, qsizetype got, qsizetype expected, const char *what)
{
    if (got != expected) {
        static std::string message;
        message = std::string("expected ") + std::to_string(expected) + " " + what + ", got " +
                  std::to_string(got);
        state.SkipWithError(message.c_str());
    }
}

void GeraArquivosNFe(benchmark::State &state, SetOf of)
{
    Set &set = of();
    NfeFiscalFixture &f = *set.fixture;
    NFeUtilRoteirizado componente;
    tarvo::testing::ScriptedMessages caixas;
    TdmNFe dm(f.db());
    ValoresNFe valores;
    SemLog log;
    for (auto _ : state) {
        state.PauseTiming();
        reinicia(set);
        caixas.clear();
        state.ResumeTiming();
        GeracaoNFe g(dm, valores, log);
        const ResultadoGeracaoNFe r = g.GeraArquivosNFe(1, 1);
        check(state, r.geradas, set.count, "documents");
    }
    state.counters["invoices"] = set.count;
}

void BaselineSourceRowsOnly(benchmark::State &state, SetOf of)
{
    Set &set = of();
    db::Database &db = set.fixture->db();
    reinicia(set);
    for (auto _ : state) {
        const db::RowSet rows =
            SP_NFE_CONSNFPARAXML(db, {.PCOD_EMP = 1, .PCOD_DIV = 1});
        check(state, rows.size(), set.count * itemsPerInvoice, "rows");
    }
    state.counters["rows"] = set.count * itemsPerInvoice;
}

void registerSet(const char *prefix, SetOf of)
{
    const std::string p(prefix);
    benchmark::RegisterBenchmark((p + "BaselineSourceRowsOnly").c_str(), &BaselineSourceRowsOnly,
                                 of)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(tarvo::bench::smokeOr<benchmark::IterationCount>(3, 1))
        ->UseRealTime();
    benchmark::RegisterBenchmark((p + "GeraArquivosNFe").c_str(), &GeraArquivosNFe, of)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(tarvo::bench::smokeOr<benchmark::IterationCount>(2, 1))
        ->UseRealTime();
}

// A field of /proc/self/status, in kB.
long statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').value(0).toLong();
    return -1;
}

// The child's part: one run over `count` pending invoices; prints "memory <count> <peak kB>
// <before kB>".
int memoryRun(int count)
{
    Set set;
    set.fixture = std::make_unique<NfeFiscalFixture>(set.folder.path());
    addPending(set, count);
    NFeUtilRoteirizado componente;
    tarvo::testing::ScriptedMessages caixas;
    TdmNFe dm(set.fixture->db());
    ValoresNFe valores;
    SemLog log;
    // The high-water mark starts again from what the process holds now.
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    if (!reset.open(QIODevice::WriteOnly) || reset.write("5") != 1)
        return 2;
    reset.close();
    const long before = statusKb("VmRSS:");
    GeracaoNFe g(dm, valores, log);
    const ResultadoGeracaoNFe r = g.GeraArquivosNFe(1, 1);
    if (r.geradas != count)
        return 3;
    std::printf("memory %d %ld %ld\n", count, statusKb("VmHWM:"), before);
    return 0;
}

// The parent's part: the peak of a run in a child process, in kB, with what the child held
// before it; -1 when the child failed.
std::pair<long, long> memoryOf(int count)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--memory-run=%1").arg(count)});
    if (!child.waitForFinished(-1) || child.exitCode() != 0) {
        std::printf("the memory run of %d failed (%d): %s\n", count, child.exitCode(),
                    child.readAllStandardError().constData());
        return {-1, -1};
    }
    const QList<QByteArray> words =
        child.readAllStandardOutput().trimmed().split('\n').last().split(' ');
    return {words.value(2).toLong(), words.value(3).toLong()};
}

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--memory-run=", 13) == 0) {
            QCoreApplication app(argc, argv);
            return memoryRun(std::atoi(argv[i] + 13));
        }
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
    std::printf("%s, %d invoices of %d items\n",
                qPrintable(smallSet().fixture->db().dialect().name()), invoiceCount,
                itemsPerInvoice);
    std::printf("small set:\n");
    reporter.printRatio("GeraArquivosNFe", "BaselineSourceRowsOnly");
    if (full) {
        std::printf("full size:\n");
        reporter.printRatio("FullSize_GeraArquivosNFe", "FullSize_BaselineSourceRowsOnly");
    }
    const auto few = memoryOf(tarvo::bench::smokeOr(100, 3));
    const auto many = memoryOf(tarvo::bench::smokeOr(3000, 10));
    if (few.first > 0 && many.first > 0)
        std::printf("peak memory of one run: %.1f MB at 100 pending, %.1f MB at 3,000 pending "
                    "(%+.1f %%; %.1f MB and %.1f MB held before the run)\n",
                    few.first / 1024.0, many.first / 1024.0,
                    100.0 * (many.first - few.first) / few.first, few.second / 1024.0,
                    many.second / 1024.0);
    benchmark::Shutdown();
    // The sets' connections close while the application still stands.
    // Once: a second fullSize() after the fixture's reset would build the set anew.
    if (full) {
        Set &big = fullSize();
        big.fixture.reset();
        big.large.reset();
    }
    smallSet().fixture.reset();
    return reporter.exitCode();
}
