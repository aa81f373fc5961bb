#pragma once

// A fake tax authority for the NF-e tests: an HTTPS server on 127.0.0.1 (its own thread, an
// ephemeral port) that requires a client certificate issued by its test CA, serves one path per
// authoriser code and service ("/SP/NFeStatusServico4", "/SVC-RS/NFeRecepcaoEvento4"), answers
// every SOAP 1.2 request with a scripted answer, and records each request. The CA, the server
// certificate and an A1 client certificate (PKCS#12 with a CNPJ in the subject) are made when it
// starts, so nothing expires in CI.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace tarvo::nfe::testing {

// Services of layout 4.00, as they appear in the paths and in the nfeDadosMsg namespace
// "http://www.portalfiscal.inf.br/nfe/wsdl/<service>".
inline constexpr const char *kStatusServico = "NFeStatusServico4";
inline constexpr const char *kAutorizacao = "NFeAutorizacao4";
inline constexpr const char *kRetAutorizacao = "NFeRetAutorizacao4";
inline constexpr const char *kRecepcaoEvento = "NFeRecepcaoEvento4";
inline constexpr const char *kConsultaProtocolo = "NFeConsultaProtocolo4";
inline constexpr const char *kInutilizacao = "NFeInutilizacao4";
// At "AN" only.
inline constexpr const char *kDistribuicaoDFe = "NFeDistribuicaoDFe";

struct RequisicaoAutoridade {
    QString autorizador;           // path's first part: "SP", "SVRS", "SVC-AN"…
    QString servico;               // path's second part: "NFeStatusServico4"…
    QByteArray corpo;              // the whole HTTP body (the SOAP envelope)
    QByteArray mensagem;           // the content of nfeDadosMsg, as sent
    bool assinaturaValida = false; // every Signature in the message verified (none: false)
    QString detalhe; // why the fake refused it (layout, signature…); empty: it did not
};

// What the fake does with the next requests of a service. Normal checks the request first (one
// that breaks the layout gets 215, 236, 297 or 502 whatever the script says); then cStat stands
// for the service's own code: the batch's (NFeAutorizacao4: no receipt is given), the receipt
// query's (NFeRetAutorizacao4: no protNFe), each event's inside retEvento (NFeRecepcaoEvento4:
// the batch stays 128; 135, 136 and 155 register the event), the situation's
// (NFeConsultaProtocolo4: nothing else is given).
struct RespostaRoteirizada {
    enum class Tipo { Normal, Documento, HttpErro, Lixo, Silencio };
    Tipo tipo = Tipo::Normal;
    int cStat = 0;        // Normal: the answer's cStat (0: the service's normal one)
    QString xMotivo;      // Normal: the reason (empty: the usual text of cStat)
    QByteArray documento; // Documento: the ret… element sent inside nfeResultMsg as is
    int httpStatus = 500; // HttpErro
    bool semTMed = false; // NFeStatusServico4: leave tMed out
    // NFeRetAutorizacao4: verdict per access key (cStat), the others get 100; MDFeConsulta:
    // the situation of those keys, the others as the fake knows them.
    QList<QPair<QString, int>> veredictos;
    int vezes = 0; // how many requests it answers before the normal answer returns; 0: all
};

class FakeAuthority {
public:
    FakeAuthority();
    ~FakeAuthority();
    FakeAuthority(const FakeAuthority &) = delete;
    FakeAuthority &operator=(const FakeAuthority &) = delete;

    quint16 porta() const;
    // "https://127.0.0.1:<port>/<autorizador>/<servico>"
    QString url(const QString &autorizador, const QString &servico) const;

    // Test PKI: files in a temporary folder that lives with the fake, given by path.
    QString caPem() const;              // the CA certificate the client must trust
    QString certificadoCliente() const; // PKCS#12 of an A1 certificate, CNPJ 12345678000195
    QString senhaCliente() const;
    QString certificadoClienteNaoConfiavel() const; // same password, not issued by the CA

    // Scripts the answers of a service (kept until changed, or for `vezes` requests). Given as
    // "<autorizador>/<servico>" ("SVC-RS/NFeStatusServico4") it scripts that path alone, before
    // any script of the service itself.
    void roteiro(const QString &servico, const RespostaRoteirizada &resposta);
    // Clock of the answers' dhRecbto / dhRegEvento (default: now, -03:00). A local date-time is
    // taken as written at -03:00; one with an offset or time zone keeps it.
    void fixaRelogio(const QDateTime &quando);

    // A document the national distribution gives the recipient (CNPJ or CPF): a resNFe, an
    // nfeProc… as its schema names it ("resNFe_v1.01.xsd", "procNFe_v4.00.xsd"); `chave` finds
    // it for a download by key. Gives its NSU.
    QString publicaDocumento(const QString &destinatario, const QString &esquema,
                             const QByteArray &xml, const QString &chave = QString());

    QList<RequisicaoAutoridade> requisicoes() const;
    void limpaRequisicoes();

    struct Estado;

private:
    std::shared_ptr<Estado> estado_;
};

} // namespace tarvo::nfe::testing
