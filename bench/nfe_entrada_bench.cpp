// Opening a supplier's NF-e of 500 items in the incoming NF-e receipt, over a catalogue of 20,000
// products (TfrmNFeEntrada's file choice: the gate, the header, the issuer link and the item
// import with its product matching and the document's taxes), as a ratio to the file's gate and
// load alone in the same run (the safe loader, the national schema and the signature check):
// - AbreNFeEntrada500: SelecionaArquivoDaLista on the file;
// - PortaoECarga500: AbreDocumentoNFeRecebido on the same file.
// Target: under 3. On SQLite, or on PostgreSQL when TARVO_TEST_ENGINE=postgres and the PG*
// variables name a server (as tools/with-postgres sets them).

#include "bench/ratio_reporter.h"
#include "framework/core/app_home.h"
#include "framework/db/kelm_ini.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "nfe/nfe_distribution.h"
#include "nfe/nfe_xml_signer.h"
#include "nfe/tests/support/test_pki.h"
#include "receipt/entrada/nfe_entrada.h"
#include "receipt/tests/documento_nfe_grande.h"

#include "bench/smoke.h"
#include "bench/statistics.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "invoicing/invoicing_schema.h"
#include "purchasing/purchasing_schema.h"
#include "receipt/receipt_schema.h"
#include "stock/stock_schema.h"
#include "taxbooks/taxbooks_schema.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace tarvo;
using namespace tarvo::receipt;

namespace {

const int kItens = tarvo::bench::smokeOr(500, 10);
const int kProdutos = tarvo::bench::smokeOr(20000, 100);

void grava(const QString &arquivo, const QByteArray &bytes)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    f.write(bytes);
}

struct MundoEntrada {
    QTemporaryDir casa;
    tarvo::testing::TestDatabase t{{app::registerAppSchema, stock::registerStockSchema,
                                    purchasing::registerPurchasingSchema,
                                    commercial::registerCommercialSchema,
                                    invoicing::registerInvoicingSchema,
                                    taxbooks::registerTaxbooksSchema,
                                    receipt::registerReceiptSchema}};
    tarvo::testing::ScriptedMessages caixas;
    QString pasta, arquivo;

    MundoEntrada()
    {
        setHomeFolder(casa.path());
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(empresa);
        const nfe::testing::TestPki &pki = nfe::testing::testPki();
        const QString certificado = casa.filePath(QStringLiteral("a1.pfx"));
        grava(certificado, pki.clientPkcs12);
        const QString ca = casa.filePath(QStringLiteral("ca.pem"));
        grava(ca, pki.caCertificatePem);
        db::KelmIni ini = db::KelmIni::load(homePath(QStringLiteral("KELM.INI")));
        ini.setValue(QStringLiteral("NFE"), QStringLiteral("CA_AUTORIZADORES"), ca);
        ini.save(homePath(QStringLiteral("KELM.INI")));

        pasta = casa.filePath(QStringLiteral("entrada"));
        QDir().mkpath(pasta);
        db::Database &db = t.db();
        db.exec(QStringLiteral("INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, CNPJ) "
                               "VALUES (1, 1, 'MATRIZ', '11222333000181')"));
        db.exec(QStringLiteral("INSERT INTO CE_PARAMETRO (PATH_XML_ENTRADA, TIPO_VINC_PROD_EDI) "
                               "VALUES (?, 0)"),
                {pasta + QStringLiteral("/")});
        db.exec(QStringLiteral("INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, EST, "
                               "ESTORNO, COD_FISCAL_CP_TRANSF) VALUES (1, 1, '5102', 'VENDA', "
                               "'S', 'N', '1102')"));
        db.exec(QStringLiteral("INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, FANTASIA, CNPJ, ATIVO)"
                               " VALUES (1, 10, 'ALIMENTOS', '12345678000195', 'S')"));
        receipt::testing::SemeiaCatalogoEntrada(db, kProdutos, kItens / 2);
        if (db.engine() == db::Engine::Postgres)
            tarvo::bench::analisa(db, QStringLiteral("ANALYZE"));

        const QString emissao = QDateTime::currentDateTime().addSecs(-3600).toOffsetFromUtc(
            -3 * 3600).toString(Qt::ISODate);
        QByteArray xml = receipt::testing::NFeDeItens(kItens, emissao, QStringLiteral("11222333000181"));
        const QByteArray assinado =
            nfe::AssinaElementoXml(xml, QStringLiteral("infNFe"), certificado, pki.password);
        const QByteArray protocolo =
            "<infProt><tpAmb>2</tpAmb><verAplic>SP</verAplic><chNFe>"
            "35261212345678000195550010000009991403020101</chNFe><dhRecbto>"
            "2026-12-01T10:00:00-03:00</dhRecbto><nProt>135260000000001</nProt><digVal>"
            "AAAAAAAAAAAAAAAAAAAAAAAAAAA=</digVal><cStat>100</cStat><xMotivo>Autorizado o uso "
            "da NF-e</xMotivo></infProt>";
        arquivo = QDir(pasta).filePath(QStringLiteral("grande.xml"));
        grava(arquivo, nfe::MontaNFeProc(assinado, protocolo));
    }
};

MundoEntrada &mundo()
{
    static MundoEntrada m;
    return m;
}

void AbreNFeEntrada500(benchmark::State &state)
{
    MundoEntrada &m = mundo();
    NFeEntrada r(m.t.db());
    r.Abre();
    for (auto _ : state) {
        r.SelecionaArquivoDaLista(QStringLiteral("grande.xml"));
        if (r.cdsdtsXMLEntradaItens.size() != kItens)
            state.SkipWithError("the document did not load");
    }
}
BENCHMARK(AbreNFeEntrada500)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(tarvo::bench::smokeOr(5, 1))
    ->ReportAggregatesOnly(true);

void PortaoECarga500(benchmark::State &state)
{
    MundoEntrada &m = mundo();
    const ConfiguracaoPortaoNFe cfg = LeConfiguracaoPortaoNFe();
    for (auto _ : state) {
        DocumentoNFeRecebido d = AbreDocumentoNFeRecebido(m.arquivo, cfg);
        benchmark::DoNotOptimize(d.cadeiaConferida);
    }
}
BENCHMARK(PortaoECarga500)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(tarvo::bench::smokeOr(5, 1))
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::printf("%s, %d items over %d products\n", qPrintable(mundo().t.db().dialect().name()),
                kItens, kProdutos);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("AbreNFeEntrada500", "PortaoECarga500");
    benchmark::Shutdown();
    return reporter.exitCode();
}
