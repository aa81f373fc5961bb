// The NF-e generation run over 1,000 invoices of 10 items of one branch:
// - GeraArquivosNFe: identification, documents written and the invoices updated, as the
//   generation window runs it (the access keys from the scripted component);
// - BaselineSourceRowsOnly: the same 10,000 rows read from SP_NFE_CONSNFPARAXML alone.
// Each run starts from the released invoices (situation '0', no files). On SQLite, or on
// PostgreSQL when TARVO_TEST_ENGINE=postgres and the PG* variables name a server (as
// tools/with-postgres sets them).

#include "framework/db/database.h"
#include "framework/db/routines.h"
#include "framework/testing/scripted_messages.h"
#include "nfe/nfe_generation.h"
#include "nfe/nfe_session.h"
#include "nfe/nfe_step_log.h"
#include "nfe/tdm_nfe.h"
#include "nfe/tests/support/nfe_fiscal_fixture.h"
#include "nfe/tests/support/nfe_util_double.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace tarvo::nfe::testing;

namespace {

constexpr int invoiceCount = 1000;
constexpr int itemsPerInvoice = 10;

struct SemLog final : LogEtapaNFe {
    int linhas = 0;
    void AdicionaLog(const QString &, Qt::GlobalColor) override { ++linhas; }
};

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

NfeFiscalFixture &fixture()
{
    static std::unique_ptr<NfeFiscalFixture> f = [] {
        auto made = std::make_unique<NfeFiscalFixture>(folder().path());
        for (int n = 0; n < invoiceCount; ++n) {
            FixtureInvoice invoice;
            for (int i = 0; i < itemsPerInvoice; ++i) {
                FixtureItem item;
                item.produto =
                    i % 2 ? QStringLiteral("7891000100103") : QStringLiteral("7891000100110");
                item.qtd = 1 + i;
                item.vrUnit = 2.5 + i;
                invoice.items << item;
            }
            invoice.parcelas = {{1, 100, QDate(2024, 6, 2)}, {2, 100, QDate(2024, 7, 2)}};
            made->addInvoice(invoice);
        }
        if (made->db().engine() == db::Engine::Postgres)
            made->db().exec(QStringLiteral("ANALYZE"));
        return made;
    }();
    return *f;
}

void reinicia()
{
    fixture().db().exec(QStringLiteral("UPDATE NF_LANC SET NFE_SITUACAO = '0'"));
    QDir dir(folder().path());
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

void GeraArquivosNFe(benchmark::State &state)
{
    NfeFiscalFixture &f = fixture();
    NFeUtilRoteirizado componente;
    tarvo::testing::ScriptedMessages caixas;
    TdmNFe dm(f.db());
    ValoresNFe valores;
    SemLog log;
    for (auto _ : state) {
        state.PauseTiming();
        reinicia();
        caixas.clear();
        state.ResumeTiming();
        GeracaoNFe g(dm, valores, log);
        const ResultadoGeracaoNFe r = g.GeraArquivosNFe(1, 1);
        check(state, r.geradas, invoiceCount, "documents");
    }
    state.counters["invoices"] = invoiceCount;
}

void BaselineSourceRowsOnly(benchmark::State &state)
{
    db::Database &db = fixture().db();
    for (auto _ : state) {
        const db::RowSet rows =
            db::callRoutine(db, QStringLiteral("SP_NFE_CONSNFPARAXML"),
                            {{QStringLiteral("@PCOD_EMP"), 1}, {QStringLiteral("@PCOD_DIV"), 1}})
                .resultSets.value(0);
        check(state, rows.size(), invoiceCount * itemsPerInvoice, "rows");
    }
    state.counters["rows"] = invoiceCount * itemsPerInvoice;
}

BENCHMARK(BaselineSourceRowsOnly)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(GeraArquivosNFe)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::printf("%s, %d invoices of %d items\n", qPrintable(fixture().db().dialect().name()),
                invoiceCount, itemsPerInvoice);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
