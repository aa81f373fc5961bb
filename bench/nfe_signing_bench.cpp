// The signing and schema-check passes of the sending step over 500 generated NF-e documents of
// 5 items, as the sending window runs them (the real component: the signer over libxml2 and
// OpenSSL with an A1 test certificate, libxml2 with the national schema set; each document read, signed, written,
// recorded in NF_LANC, checked, logged and renamed):
// - AssinaValidaNFe: AssinaArquivosNFe then ValidaArquivosNFe;
// - BaselineLibxml2ParseWrite: the same 500 pending files read, parsed and written back with
//   libxml2 alone.
// - AssinaConfereEmMemoria: one document's signing and schema check through the component, in
//   memory (certificate located, document signed, signed bytes checked), over the same documents;
// - PisoRsa2048: one RSA-2048 signature (SHA-1) with the A1 key, the floor of a signing.
// The ratios are printed at the end. Each run starts from the same pending files. On
// SQLite, or on PostgreSQL when TARVO_TEST_ENGINE=postgres and the PG* variables name a server
// (as tools/with-postgres sets them).

#include "bench/smoke.h"
#include "bench/statistics.h"
#include "framework/db/database.h"
#include "framework/testing/scripted_messages.h"
#include "nfe/nfe_generation.h"
#include "nfe/nfe_pkcs12.h"
#include "nfe/nfe_session.h"
#include "nfe/nfe_signing.h"
#include "nfe/nfe_step_log.h"
#include "nfe/nfe_util_2g_component.h"
#include "nfe/tdm_nfe.h"
#include "nfe/tests/support/nfe_fiscal_fixture.h"
#include "nfe/tests/support/nfe_util_double.h"
#include "nfe/tests/support/test_pki.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <openssl/evp.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace tarvo::nfe::testing;

namespace {

// Each invoice yields one pending document, and AssinaValidaNFe compares its signed and checked
// totals with this count, so a change in what mundo() generates must keep the two equal.
const int documentCount = tarvo::bench::smokeOr(500, 3);
constexpr int itemsPerInvoice = 5;

// Drops the lines of the generation, which runs once inside mundo().
struct SemLog final : LogEtapaNFe {
    void AdicionaLog(const QString &, Qt::GlobalColor) override {}
};

// Both passes of AssinaValidaNFe still make their log calls, but no display cost enters the timed
// part.
struct SemLogEnvio final : LogEnvioNFe {
    void AdicionaLogAssinatura(const QString &, Qt::GlobalColor) override {}
    void AdicionaLogEnvio(const QString &, Qt::GlobalColor) override {}
};

QTemporaryDir &folder()
{
    // Created on first use and deleted with its contents at exit. Its construction ends before
    // that of the static in mundo(), so it is destroyed after the fixture that works in it.
    static QTemporaryDir dir;
    return dir;
}

// The certificate and the schema set of the real component.
QString certificado()
{
    static const QString path = [] {
        // The name must not begin with NFE: reinicia() deletes the NFE* files of this same folder
        // before each run. The file is closed when the lambda returns, before a caller can open
        // the path.
        const QString p = folder().filePath(QStringLiteral("a1.pfx"));
        QFile f(p);
        if (f.open(QIODevice::WriteOnly))
            f.write(testPki().clientPkcs12);
        return p;
    }();
    return path;
}

// The fixture's database and the untouched bytes of the pending files. reinicia() writes those
// bytes back to disk, and AssinaConfereEmMemoria reads them straight from here.
struct Mundo {
    NfeFiscalFixture f{folder().path()};
    // Name → bytes of every pending document, as the generation wrote them.
    QHash<QString, QByteArray> pendentes;
};

Mundo &mundo()
{
    // Built by the first call and kept until exit. main() makes that call before the benchmarks
    // start, so the generation is in no measurement.
    static std::unique_ptr<Mundo> m = [] {
        auto made = std::make_unique<Mundo>();
        for (int n = 0; n < documentCount; ++n) {
            FixtureInvoice invoice;
            for (int i = 0; i < itemsPerInvoice; ++i) {
                FixtureItem item;
                // The items alternate between two products with rising quantities and prices: the
                // first is 1 x 2.50, the last 5 x 6.50. Every invoice is the same in this, so the
                // documents are of similar size.
                item.produto =
                    i % 2 ? QStringLiteral("7891000100103") : QStringLiteral("7891000100110");
                item.qtd = 1 + i;
                item.vrUnit = 2.5 + i;
                invoice.items << item;
            }
            made->f.addInvoice(invoice);
        }
        {
            // Neither chaves nor caixas is passed to the generation: they act by being alive while
            // it runs. The block ends them before instalaComponente() puts the real component in
            // place.
            NFeUtilRoteirizado chaves;
            tarvo::testing::ScriptedMessages caixas;
            TdmNFe dm(made->f.db());
            ValoresNFe valores;
            SemLog log;
            GeracaoNFe(dm, valores, log).GeraArquivosNFe(1, 1);
        }
        // The signing pass receives no certificate argument, so the path goes into the parameters
        // table, in every row.
        made->f.db().exec(QStringLiteral("UPDATE NFE_PARAMETROS SET PATH_CERTIFICADO_DIGITAL = ?"),
                          {certificado()});
        const QDir dir(folder().path());
        // The bytes are taken before any pass has signed or renamed a file; every later reset
        // depends on this copy.
        for (const QString &name : dir.entryList({QStringLiteral("NFEPENDE_*")}, QDir::Files)) {
            QFile file(dir.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                made->pendentes.insert(name, file.readAll());
        }
        // The tables were just filled, and PostgreSQL plans poorly without fresh statistics.
        if (made->f.db().engine() == db::Engine::Postgres)
            tarvo::bench::analisa(made->f.db(), QStringLiteral("ANALYZE"));
        return made;
    }();
    return *m;
}

// Back to the generated documents: pending files only, situation '1'.
void reinicia()
{
    QDir dir(folder().path());
    // The pattern is wider than NFEPENDE_* because a signed and checked document has been renamed;
    // its leftover would otherwise stay beside the restored pending file.
    for (const QString &name : dir.entryList({QStringLiteral("NFE*")}, QDir::Files))
        dir.remove(name);
    for (auto it = mundo().pendentes.cbegin(); it != mundo().pendentes.cend(); ++it) {
        QFile file(dir.filePath(it.key()));
        if (file.open(QIODevice::WriteOnly))
            file.write(it.value());
    }
    // Files and table must go back together: the passes also record their progress in NF_LANC, so
    // restored files alone would not give the next run the same start.
    mundo().f.db().exec(QStringLiteral("UPDATE NF_LANC SET NFE_SITUACAO = '1'"));
}

ConfiguracaoNFeUtil configuracaoComponente()
{
    ConfiguracaoNFeUtil cfg;
    cfg.pastaEsquemas = PastaEsquemasPadrao();
    const QString senha = testPki().password;
    // The password is captured by value, since the callback outlives this function.
    cfg.senhaCertificado = [senha](const QString &) { return senha; };
    return cfg;
}

void instalaComponente()
{
    const ConfiguracaoNFeUtil cfg = configuracaoComponente();
    // The factory keeps its own copy of the configuration and builds a new component at each call.
    // It stays installed until replaced, which AssinaValidaNFe does at its end.
    instalaFabricaNFeUtil([cfg]() { return std::make_unique<NFe_Util_2G>(cfg); });
}

// Seconds of the fastest whole pass over all the documents. Zero means the benchmark did not
// finish, for example because a filter left it out, and the ratios are then skipped.
double segundosBase = 0;
double segundosPassos = 0;

void fail(benchmark::State &state, const std::string &what)
{
    // Static so that the text outlives this call, whatever the library does with the pointer it is
    // given.
    static std::string message;
    message = what;
    state.SkipWithError(message.c_str());
}

void BaselineLibxml2ParseWrite(benchmark::State &state)
{
    mundo();
    // One reset is enough here: the loop only reads the pending files and writes its output under
    // other names.
    reinicia();
    const QDir dir(folder().path());
    const QStringList names = dir.entryList({QStringLiteral("NFEPENDE_*")}, QDir::Files);
    // Zero stands for no time yet. Runs of 40, 35 and 38 ms leave 35 ms, so a run slowed by other
    // load on the machine does not count.
    double melhor = 0;
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        for (const QString &name : names) {
            QFile in(dir.filePath(name));
            if (!in.open(QIODevice::ReadOnly))
                return fail(state, "cannot read " + name.toStdString());
            const QByteArray bytes = in.readAll();
            // The null encoding leaves it to the document's own declaration, and XML_PARSE_NONET
            // keeps the parser off the network.
            xmlDocPtr doc = xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, nullptr,
                                          XML_PARSE_NONET);
            if (!doc)
                return fail(state, "cannot parse " + name.toStdString());
            xmlChar *out = nullptr;
            int size = 0;
            // libxml2 allocates the output buffer; it is released with xmlFree and the tree
            // separately with xmlFreeDoc.
            xmlDocDumpMemory(doc, &out, &size);
            // The prefix leaves the pending file intact and keeps the copy out of the NFE*
            // patterns, so reinicia() will not remove it and this function does so after the loop.
            // Later iterations overwrite the same copies.
            QFile copy(dir.filePath(QStringLiteral("COPIA_") + name));
            if (!copy.open(QIODevice::WriteOnly) ||
                copy.write(reinterpret_cast<const char *>(out), size) != size)
                return fail(state, "cannot write " + name.toStdString());
            xmlFree(out);
            xmlFreeDoc(doc);
        }
        const double s =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
        melhor = melhor == 0 ? s : std::min(melhor, s);
    }
    for (const QString &name : QDir(folder().path()).entryList({QStringLiteral("COPIA_*")}))
        QFile::remove(dir.filePath(name));
    segundosBase = melhor;
    state.counters["documents"] = double(names.size());
}

void AssinaValidaNFe(benchmark::State &state)
{
    Mundo &m = mundo();
    instalaComponente();
    TdmNFe dm(m.f.db());
    SemLogEnvio log;
    double melhor = 0;
    for (auto _ : state) {
        // The reset is left out of both clocks: the library's is paused, and inicio is taken only
        // after it.
        state.PauseTiming();
        reinicia();
        state.ResumeTiming();
        const auto inicio = std::chrono::steady_clock::now();
        // Signing comes first because the second pass checks the documents that this one signed.
        const ResultadoAssinaturaNFe a = AssinaArquivosNFe(dm, log, 1, 1, QStringLiteral("infNFe"));
        const ResultadoValidacaoNFe v = ValidaArquivosNFe(dm, log, 1, 1, QStringLiteral("1"));
        const double s =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
        melhor = melhor == 0 ? s : std::min(melhor, s);
        if (a.assinadas != documentCount)
            return fail(state, "signed " + std::to_string(a.assinadas) + ": " +
                                   a.texto.left(300).toStdString());
        // A document refused by the schema still counts as checked: 498 valid and 2 with errors
        // pass this test. The "valid" counter shows how many were accepted.
        if (v.validadas + v.erros != documentCount)
            return fail(state, "checked " + std::to_string(v.validadas + v.erros));
        state.counters["valid"] = v.validadas;
    }
    // Withdraws the component's factory, so that it does not stay installed for code that runs
    // later.
    instalaFabricaNFeUtil({});
    segundosPassos = melhor;
    // Needs the baseline to have run earlier in the same process; main() prints the same ratio.
    if (segundosBase > 0)
        state.counters["x_libxml2"] = segundosPassos / segundosBase;
}

// Seconds for one document and for one signature, not for a pass, so the two can be divided by
// each other.
double segundosDocumento = 0;
double segundosPiso = 0;

void AssinaConfereEmMemoria(benchmark::State &state)
{
    Mundo &m = mundo();
    // One component serves all the documents; its construction is not timed.
    NFe_Util_2G util(configuracaoComponente());
    // A QHash gives its values in no fixed order, which does not matter here since each run goes
    // through all of them.
    const QList<QByteArray> documentos = m.pendentes.values();
    double melhor = 0;
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        for (const QByteArray &documento : documentos) {
            // Set again for each document, so nothing a call writes into these strings reaches the
            // next one.
            QString certificadoAchado = certificado(), mensagem, s2, s3, s4, s5, s6, s7;
            // 6001, 5300 and 5501 are the results this loop accepts for locating, signing and
            // checking; any other ends the benchmark with the component's message.
            if (util.LocalizarCertificado(certificadoAchado, mensagem, s2, s3, s4, s5, s6, s7) !=
                6001)
                return fail(state, "certificate: " + mensagem.toStdString());
            int status = 0;
            const QByteArray assinado = util.AssinarDocumento(documento, QStringLiteral("infNFe"),
                                                              certificado(), status, mensagem);
            if (status != 5300)
                return fail(state, "signing: " + mensagem.toStdString());
            QString numero, detalhe;
            if (util.ValidarEsquema(assinado, 68, mensagem, numero, detalhe) != 5501)
                return fail(state, "schema: " + (mensagem + detalhe).toStdString());
        }
        // Average over the documents of the run: 2 s for 500 documents gives 4 ms each.
        const double s =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count() /
            double(documentos.size());
        melhor = melhor == 0 ? s : std::min(melhor, s);
    }
    segundosDocumento = melhor;
    state.counters["ms_per_document"] = melhor * 1000;
}

void PisoRsa2048(benchmark::State &state)
{
    const Pkcs12Aberto aberto = AbrePkcs12(testPki().clientPkcs12, testPki().password);
    // With a key of another size the figure would not be the floor of the signing measured above,
    // as RSA cost grows steeply with key length.
    if (!aberto.chave || EVP_PKEY_get_bits(aberto.chave.get()) != 2048)
        return fail(state, "no RSA-2048 key in the test certificate");
    // The content is irrelevant to the cost: it is hashed to 20 bytes first, and the private key
    // operation takes nearly all the time.
    const QByteArray signedInfo(600, 'x');
    // An RSA-2048 signature takes 256 bytes, so the buffer has room to spare.
    unsigned char assinatura[512];
    constexpr int vezes = 500;
    double melhor = 0;
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        for (int i = 0; i < vezes; ++i) {
            std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(),
                                                                        &EVP_MD_CTX_free);
            // Capacity on the way in, signature length on the way out, so it must be set again
            // before each signature.
            size_t tamanho = sizeof assinatura;
            if (EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha1(), nullptr, aberto.chave.get()) !=
                    1 ||
                EVP_DigestSign(ctx.get(), assinatura, &tamanho,
                               reinterpret_cast<const unsigned char *>(signedInfo.constData()),
                               size_t(signedInfo.size())) != 1)
                return fail(state, "RSA signature failed");
        }
        const double s =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count() /
            vezes;
        melhor = melhor == 0 ? s : std::min(melhor, s);
    }
    segundosPiso = melhor;
    state.counters["ms_per_signature"] = melhor * 1000;
}

// Registered before AssinaValidaNFe, which divides by its result; benchmarks run in registration
// order by default. The fixed iteration count also fixes how many runs the best time is chosen
// from, and real time includes the waits for disk and database that CPU time would miss.
BENCHMARK(BaselineLibxml2ParseWrite)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tarvo::bench::smokeOr<benchmark::IterationCount>(5, 1))
    ->UseRealTime();
BENCHMARK(AssinaValidaNFe)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tarvo::bench::smokeOr<benchmark::IterationCount>(3, 1))
    ->UseRealTime();
BENCHMARK(PisoRsa2048)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tarvo::bench::smokeOr<benchmark::IterationCount>(3, 1))
    ->UseRealTime();
BENCHMARK(AssinaConfereEmMemoria)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tarvo::bench::smokeOr<benchmark::IterationCount>(3, 1))
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // Must exist before mundo() opens the database, since Qt loads its SQL drivers as plugins.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // This call to mundo() generates the documents, ahead of every benchmark.
    std::printf("%s, %d documents of %d items\n", qPrintable(mundo().f.db().dialect().name()),
                documentCount, itemsPerInvoice);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A filtered run may lack either side; the test also avoids a division by zero. 2000 ms over
    // 400 ms prints a ratio of 5.0.
    if (segundosBase > 0 && segundosPassos > 0)
        std::printf("sign + schema check: %.1f ms; libxml2 parse + write: %.1f ms; ratio %.1f\n",
                    segundosPassos * 1000, segundosBase * 1000, segundosPassos / segundosBase);
    if (segundosDocumento > 0 && segundosPiso > 0)
        std::printf("one document signed and checked in memory: %.3f ms; RSA-2048 signature: "
                    "%.3f ms; ratio %.2f\n",
                    segundosDocumento * 1000, segundosPiso * 1000,
                    segundosDocumento / segundosPiso);
    return 0;
}
