#pragma once

// The authority's MDF-e status service: the request, the answer, the transport behind an
// interface (the HTTP one posts the SOAP envelope to the address configured for the branch), and
// the MDF-e status operation the main window calls. The NF-e status has its one request and
// answer in the NF-e service component (nfe_util_2g_component.h, nfe_status_service.h).

#include "framework/core/errors.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace tarvo::db {
class Database;
}

namespace tarvo::nfe {

struct PedidoStatusServico {
    QUrl endereco;
    int tpAmb = 2;            // 1 production, 2 homologation
    QString certificado;      // PKCS#12 file presented to the service (https)
    QString senhaCertificado; // never logged
};

// retConsStatServMDFe.
struct RetConsStatServ {
    int tpAmb = 0;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    int cUF = 0;
    QString dhRecbto; // as written by the authority
    int tMed = 0;
    QString dhRetorno;
    QString xObs;
    QByteArray xml; // the answer document
};

// An answer came, but it is no status document of the service's standard (not XML, another
// element, another namespace): it says nothing about the service.
class RetornoStatusInvalido : public Error {
public:
    using Error::Error;
};

class NfeStatusServico {
public:
    virtual ~NfeStatusServico() = default;
    // The authority's answer. Throws tarvo::Error when the service cannot be reached, and
    // RetornoStatusInvalido when what it answered is no status document.
    virtual RetConsStatServ Consulta(const PedidoStatusServico &pedido) = 0;
};

class NfeStatusServicoHttp : public NfeStatusServico {
public:
    explicit NfeStatusServicoHttp(int timeoutMs = 30000) : timeoutMs_(timeoutMs) {}
    RetConsStatServ Consulta(const PedidoStatusServico &pedido) override;

private:
    int timeoutMs_;
};

// The SOAP 1.2 envelope of the status request (consStatServMDFe).
QByteArray MontaEnvelopeStatusServico(const PedidoStatusServico &pedido);
// Reads the status answer out of a SOAP envelope (or a bare document): retConsStatServMDFe of the
// MDF-e namespace. Throws RetornoStatusInvalido when it holds none.
RetConsStatServ LeRetornoStatusServico(const QByteArray &xml);
// IBGE code of a state ("SP" → 35); 0 when unknown.
int CodigoUF(const QString &uf);

// Status code of a service in operation.
constexpr int cStatServicoEmOperacao = 107;

// What the status operations give back: the execution date-time ("dd/MM/yyyy hh:mm:ss"), the
// reason text, the response time in seconds ("1" when none) and the result text: empty when the
// service answered that it is in operation, else the failure; in SVC contingency "SVC - Normal",
// "SVC em processo de desativação - Inoperante" or "SVC - Desabilitado".
struct ResultadoStatusServico {
    QString dataHora;
    QString mensagem;
    QString tempoResposta;
    QString resultado;
};

// The MDF-e status of the branch's authoriser, with the branch's parameters (address, state,
// certificate) and the environment of NFE_STATUS. Without a configured address the service is
// unavailable (a result text, never "in operation"). An answer that is no status document is
// reported by throwing RetornoStatusInvalido, and nothing is written. Writes the answer to
// PATHXML_MDFE/RETSTATUSSERVICOMDFE.xml when the folder is set.
ResultadoStatusServico ConsultaStatusServicoMDFe(db::Database &db, int branch,
                                                 NfeStatusServico &servico);

} // namespace tarvo::nfe
