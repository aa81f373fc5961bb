#pragma once

// The NF-e service component's configuration for the answer targets: every service of "SP" in
// the homologation environment at a loopback address that is never reached, the transport
// answering each request with the input (as soapPost would: refused past the largest answer).

#include "nfe/nfe_util_2g_component.h"
#include "tools/fuzz/fuzz_input.h"

namespace tarvo::fuzz {

inline nfe::ConfiguracaoNFeUtil fiscalServiceAnswering(const QByteArray &body, long status,
                                                       const QString &schemas)
{
    nfe::ConfiguracaoNFeUtil cfg;
    for (const char *service :
         {"NFeStatusServico4", "NFeAutorizacao4", "NFeRetAutorizacao4", "NFeConsultaProtocolo4",
          "NFeDistribuicaoDFe", "MDFeStatusServico", "MDFeConsulta"}) {
        cfg.enderecos.insert(QStringLiteral("SP.2.") + QLatin1String(service),
                             QStringLiteral("http://127.0.0.1:9/ws"));
        cfg.enderecos.insert(QStringLiteral("AN.2.") + QLatin1String(service),
                             QStringLiteral("http://127.0.0.1:9/ws"));
    }
    cfg.pastaEsquemas = schemas;
    cfg.transporte = [body, status](const QUrl &, const QByteArray &, const QByteArray &,
                                    const nfe::SoapOptions &options) {
        if (body.size() > options.maxBodyBytes)
            throw nfe::SoapError(nfe::SoapFailure::TooLarge, QStringLiteral("resposta grande"));
        return nfe::SoapResponse{status, body, 0};
    };
    return cfg;
}

} // namespace tarvo::fuzz
