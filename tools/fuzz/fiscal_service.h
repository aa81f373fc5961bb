#pragma once

// The NF-e service component's configuration for the answer targets: every service of "SP" and
// "AN" in the homologation environment at a loopback address that is never reached, the
// transport answering each request with the input (as soapPost would: refused past the largest
// answer), and the tests' A1 certificate for the requests that are signed.

#include "nfe/nfe_util_2g_component.h"
#include "nfe/nfe_xml_signer.h"
#include "nfe/tests/support/test_pki.h"
#include "tools/fuzz/fuzz_input.h"

#include <QDir>

#include <sanitizer/lsan_interface.h>

namespace tarvo::fuzz {

// xmlsec and its OpenSSL engine are set up once for the life of the process and never shut
// down; set up here, outside the leak check, so that only what each input leaves counts.
inline void setUpSigningOnce()
{
    static const bool done = [] {
        __lsan::ScopedDisabler outsideTheLeakCheck;
        nfe::IniciaXmlSec();
        return true;
    }();
    (void)done;
}

// The tests' A1 certificate as a file of the run (its keys made once, kept beside it).
inline QString certificateFile()
{
    setUpSigningOnce();
    static const QString path = [] {
        const QString file = fileOf(QByteArray(), QStringLiteral("a1.pfx"));
        nfe::testing::setTestPkiKeyFile(QFileInfo(file).absolutePath() +
                                        QStringLiteral("/chaves.pem"));
        return fileOf(nfe::testing::testPki().clientPkcs12, QStringLiteral("a1.pfx"));
    }();
    return path;
}

inline nfe::ConfiguracaoNFeUtil fiscalServiceAnswering(const QByteArray &body, long status,
                                                       const QString &schemas)
{
    nfe::ConfiguracaoNFeUtil cfg;
    for (const char *service :
         {"NFeStatusServico4", "NFeAutorizacao4", "NFeRetAutorizacao4", "NFeConsultaProtocolo4",
          "NFeDistribuicaoDFe", "NFeRecepcaoEvento4", "NFeInutilizacao4", "MDFeStatusServico",
          "MDFeConsulta", "MDFeRecepcaoSinc", "MDFeRecepcaoEvento"}) {
        cfg.enderecos.insert(QStringLiteral("SP.2.") + QLatin1String(service),
                             QStringLiteral("http://127.0.0.1:9/ws"));
        cfg.enderecos.insert(QStringLiteral("AN.2.") + QLatin1String(service),
                             QStringLiteral("http://127.0.0.1:9/ws"));
    }
    cfg.pastaEsquemas = schemas;
    cfg.senhaCertificado = [](const QString &) { return nfe::testing::testPki().password; };
    cfg.transporte = [body, status](const QUrl &, const QByteArray &, const QByteArray &,
                                    const nfe::SoapOptions &options) {
        if (body.size() > options.maxBodyBytes)
            throw nfe::SoapError(nfe::SoapFailure::TooLarge, QStringLiteral("resposta grande"));
        return nfe::SoapResponse{status, body, 0};
    };
    return cfg;
}

} // namespace tarvo::fuzz
