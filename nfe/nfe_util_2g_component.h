#pragma once

// The NF-e service component on our own stack: PKCS#12 certificates (OpenSSL), XMLDSig (xmlsec),
// XSD validation (libxml2), the access key and contingency barcode, and the authorities' SOAP 1.2
// services over libcurl with the A1 certificate as the client's, the authorisers' certificates
// checked against a configured CA file.
//
// Result codes beside those the callers rely on (6001, 5300, 5501, 5601, 103…):
//   certificate 6004 expired, 6005 not yet valid, 6006 cannot be opened;
//   signature 5301 not XML, 5302 no signable element, 5303 certificate, 5304 signing failed,
//             5305 already signed;
//   schema 5502 invalid, 5503 not XML, 5504 unknown schema code, 5505 schema missing;
//   key 5602 bad input; barcode 5701 made, 5702 bad input;
//   distribution 6201 authorised, 6216 denied, 6217 cancelled, 6202 no protocol, 6203 not a
//                signed NF-e, 6204 protocol of another document;
//   arguments of a service call 5401;
//   transport 5001 connection refused/unreachable, 5002 host name, 5003 time-out,
//             5004 TLS handshake, 5005 authoriser's certificate not trusted,
//             5006 client certificate, 5007 CA file unreadable, 5008 send, 5009 receive,
//             5010 answer too large, 5011 client certificate file missing, 5017 other;
//   answer 5101 HTTP status not 200, 5102 empty, 5103 not XML, 5104 SOAP fault,
//          5105 no ret… element;
//   address table 5201 no authoriser, 5202 environment not 1 or 2, 5203 no address,
//                 5204 invalid address, 5205 not https, 5206 no CA file configured.

#include "framework/report/page_model.h"
#include "nfe/nfe_util_2g.h"
#include "nfe/soap_client.h"

#include <QHash>
#include <QStringList>
#include <QString>

#include <functional>

namespace tarvo::nfe {

struct ConfiguracaoNFeUtil {
    // "<authoriser>.<environment>.<service>" → https address, e.g. "SP.1.NFeStatusServico4".
    QHash<QString, QString> enderecos;
    QString caAutorizadores; // PEM file of the CAs the authorisers' certificates chain to
    QString pastaEsquemas;   // folder holding nfe_v4.00.xsd and its includes
    int timeoutSegundos = 30;
    // Password of a PKCS#12 file; never logged or shown.
    std::function<QString(const QString &certificado)> senhaCertificado;
    // Folder of the branches' PKCS#12 files, and the user's pick among them (empty: none).
    // Without a pick, a folder holding one file gives that one.
    QString pastaCertificados;
    std::function<QString(const QStringList &arquivos)> escolheCertificado;
    // Where GeraDANFE shows the document (the preview); unset, GeraDANFE fails with 7903.
    std::function<void(const report::Document &danfe, const QString &titulo)> mostraDanfe;
    // Carries a request to its address and back; unset, soapPost. The fuzz targets of the
    // answers' readers answer here without a connection.
    std::function<SoapResponse(const QUrl &url, const QByteArray &envelope,
                               const QByteArray &action, const SoapOptions &options)>
        transporte;
};

// From KELM.INI in the home folder: [NFE_AUTORIZADORES] (keys as above), [NFE]
// CA_AUTORIZADORES, [NFE] ESQUEMAS (default: the schema set installed with the program, else the
// one in the source tree), [NFE] TIMEOUT in seconds, [NFE] CERTIFICADOS (default: Certificados
// of the home folder). No password: the caller sets it.
ConfiguracaoNFeUtil LeConfiguracaoNFeUtil();

// A family of fiscal documents whose authorities share the SOAP 1.2 services: the documents'
// namespace, the base of the services' WSDL namespaces and the body's data element.
struct FamiliaServicoFiscal {
    const char *namespaceDocumento; // "http://www.portalfiscal.inf.br/nfe"
    const char *wsdlBase;           // "http://www.portalfiscal.inf.br/nfe/wsdl/"
    const char *dadosMsg;           // "nfeDadosMsg"
};

// What one call gave back: 0 and the ret… element as it arrived, or a failure code of the table
// above with its text.
struct RespostaServicoFiscal {
    int codigo = 0;
    QString falha;
    QByteArray retorno;
};

// One call to the service "<authoriser>.<environment>.<service>" of the configured addresses,
// over https with the certificate as the client's (plain http only to 127.0.0.1), answered by
// the element `retorno` of the family's namespace.
RespostaServicoFiscal ChamaServicoFiscal(const ConfiguracaoNFeUtil &configuracao,
                                         const FamiliaServicoFiscal &familia,
                                         const QString &autorizador, int ambiente,
                                         const char *servico, const char *retorno,
                                         const QString &certificado, const QByteArray &mensagem);

// A schema set's folder: the one installed with the program (`instalada`, beside the program's
// share folder) when it holds `arquivo`, else the source tree's (`fonte`).
QString PastaEsquemasInstalada(const char *instalada, const char *fonte, const char *arquivo);

// The schema folder used when the settings name none.
QString PastaEsquemasPadrao();

class NFe_Util_2G final : public NFe_Util_2G_Interface {
public:
    explicit NFe_Util_2G(ConfiguracaoNFeUtil configuracao);

    // Outputs: 1 message, 2 holder, 3 issuer, 4 serial number, 5 start of validity, 6 CNPJ of
    // the holder (when its name carries one), 7 end of validity ("dd/MM/yyyy hh:mm:ss").
    int LocalizarCertificado(QString &certificado, QString &mensagem, QString &titular,
                             QString &emissor, QString &numeroSerie, QString &validoDe,
                             QString &cnpj, QString &validoAte) override;

    QByteArray AssinarDocumento(const QByteArray &documento, const QString &grupo,
                                const QString &certificado, int &status,
                                QString &mensagem) override;

    int ValidarEsquema(const QByteArray &documento, int codigo, QString &mensagem, QString &numero,
                       QString &detalhe) override;

    int GerarChaveAcesso(const QString &cUF, const QString &ano, const QString &mes,
                         const QString &cnpj, const QString &modelo, const QString &serie,
                         const QString &numero, const QString &tipoEmissao,
                         const QString &cnpjChave, QString &mensagem, QString &cNF, QString &cDV,
                         QString &chave) override;

    // `texto` gets the barcode in groups of four digits.
    int GerarCodigoBarrasContingencia(const QString &cUF, int tipoEmissao, const QString &cnpj,
                                      double total, int icmsProprio, int icmsST,
                                      const QDateTime &emissao, QString &codigoBarras,
                                      QString &texto) override;

    // `enviado` gets the message sent; `mensagem` the reason (xMotivo) or the failure.
    int ConsultarStatusServico(const QString &autorizador, const QString &uf, int ambiente,
                               const QString &certificado, const QString &versao, QString &enviado,
                               QString &resposta, QString &mensagem, int zero1, int zero2,
                               int zero3) override;

    // Outputs after the message: nRec, dhRecbto, tMed.
    int TransmitirLote(const QString &autorizador, int ambiente, const QString &certificado,
                       const QString &versao, const QByteArray &lote, int zero, QString &resposta,
                       QString &mensagem, QString &recibo, QString &dhRecbto, QString &tMed,
                       int zero1, int zero2, int zero3) override;

    // `enviado` the message sent, `cStat` the answer's status, `mensagem` its reason or the
    // failure; `saida1` the receipt queried.
    QString ConsultarRecibo(const QString &autorizador, int ambiente, const QString &certificado,
                            const QString &versao, QString &enviado, QString &cStat,
                            QString &mensagem, const QString &recibo, QString &saida1,
                            QString &saida2, int zero1, int zero2, int zero3) override;

    // `numero` the event's cStat (else the batch's), `erro` the failure; then the event's
    // nProt, dhRegEvento and xMotivo.
    QString EnviarEventoCancelamento(const QString &autorizador, int ambiente,
                                     const QString &certificado, const QString &versao,
                                     QString &mensagemEnviada, QString &resposta, QString &numero,
                                     QString &erro, const QString &chave, const QString &protocolo,
                                     const QString &justificativa, const QString &dataHoraEvento,
                                     QString &nProt, QString &dhRegEvento, int zero1, int zero2,
                                     int zero3, QString &xMotivo) override;

    // `enviado` the message sent, `resposta` the answer, `mensagem` its reason or the failure.
    int ConsultarSituacaoNFe(const QString &autorizador, int ambiente, const QString &certificado,
                             const QString &versao, QString &enviado, QString &resposta,
                             QString &mensagem, const QString &chave, int zero1, int zero2,
                             int zero3) override;

    // The key with a drawn cNF, as GerarChaveAcesso.
    void GeraChaveAcesso2G(const QString &cUF, const QString &ano, const QString &mes,
                           const QString &cnpj, const QString &modelo, const QString &serie,
                           const QString &numero, const QString &tipoEmissao,
                           const QString &cnpjChave, QString &mensagem, QString &cNF, QString &cDV,
                           QString &chave, int &status) override;

    // The environment is the document's tpAmb. `saida1` the message sent, `saida2` the
    // protocol query's answer. Other status: 6202 no protocol of authorisation, denial or
    // cancellation for the key, 6203 not a signed NF-e, 6204 the protocol is of another
    // document (digVal); a failed call its own code.
    void ConsultaDistribuicaoNFe2G(const QString &autorizador, QString &documento,
                                   const QString &certificado, const QString &vazio1,
                                   const QString &vazio2, const QString &vazio3, QString &saida1,
                                   QString &saida2, int &status, QString &erro,
                                   QString &distribuicao) override;

    // `saida1` the message sent, `saida2` the event's xMotivo; `mensagem` the reason or the
    // failure. Arguments out of the layout: 5401.
    QString EnviaCCe2G(QString &autorizador, int &ambiente, QString &certificado,
                       const QString &versao, QString &saida1, QString &saida2, int &status,
                       QString &mensagem, const QString &chave, const QString &correcao,
                       int &acentuado, int sequencia, QString &dataHoraEvento, QString &protocolo,
                       QString &dataHoraProtocolo, const QString &vazio1, const QString &vazio2,
                       const QString &vazio3) override;

    // The request is signed (infInut) and checked against inutNFe_v4.00.xsd before it goes;
    // a request out of the layout gives 5401 or the schema's 5502.
    int InutilizaNumeracao(const QString &autorizador, int ambiente, const QString &certificado,
                           const QString &versao, const QString &cUF, const QString &ano,
                           const QString &cnpj, const QString &modelo, const QString &serie,
                           const QString &numeroInicial, const QString &numeroFinal,
                           const QString &justificativa, const QString &vazio1,
                           const QString &vazio2, const QString &vazio3, QString &mensagem,
                           QString &resposta, QString &protocolo,
                           QString &dataHoraProtocolo) override;

    // A PKCS#12 file of pastaCertificados.
    QString SelecionaCertificado() override;

    // distDFeInt checked against distDFeInt_v1.01.xsd; the answer's docZip (gzip + base64)
    // unpacked. A document that cannot be unpacked gives 5103 and no documents.
    int ConsultaDistribuicaoNSU(const QString &autorizador, int ambiente,
                                const QString &certificado, const QString &versao,
                                const QString &cnpj, const QString &cUF, const QString &ultimoNSU,
                                int &indicador, QString &mensagem, QString &novoUltimoNSU,
                                QString &documentos) override;

    int BaixaNFeChave(const QString &autorizador, int ambiente, const QString &certificado,
                      const QString &versao, const QString &cnpj, const QString &chave,
                      QString &mensagem, QString &esquema, QString &documento) override;

    // The signed event checked against envConfRecebto_v1.00.xsd; 135 or 655 of its retEvento.
    int EnviaManifestacao(const QString &autorizador, int ambiente, const QString &certificado,
                          const QString &versao, const QString &chave, const QString &cnpj,
                          const QString &dataHora, int evento, const QString &justificativa,
                          QString &mensagem) override;

    // 7901 shown; 7902 the XML is not an NF-e with items, 7903 nowhere to show it.
    int GeraDANFE(const QString &xml, const QString &opcao1, const QString &opcao2,
                  const QString &opcao3, const QString &opcao4, const QString &opcao5,
                  const QString &opcao6, const QString &opcao7, QString &mensagem) override;

    // What one web-service call gave back (the helpers of the operations read it).
    struct Chamada {
        int codigo = 0; // 0: the service answered with the ret… element
        QString falha;  // the failure's text
        QByteArray retorno;
    };

private:
    Chamada chamaServico(const QString &autorizador, int ambiente, const char *servico,
                         const char *retorno, const QString &certificado,
                         const QByteArray &mensagem) const;
    QString senha(const QString &certificado) const;
    // 5501 when `documento` is valid against the schema file `arquivo` of the set, else the
    // failure's code with its text in `mensagem`.
    int validaPedido(const QByteArray &documento, const char *arquivo, QString &mensagem) const;

    ConfiguracaoNFeUtil cfg_;
};

} // namespace tarvo::nfe
