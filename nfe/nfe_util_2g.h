#pragma once

// The NF-e service component: certificate, signature, schema check, access key, contingency
// barcode and the tax authority's web services. Callers make one for each use through the
// installed factory; arguments are in the order the callers have always passed them, outputs
// start empty, and a failed call throws tarvo::Error.
//
// Common arguments: the authoriser ("SP", "SVRS", "SVC-AN"…), the environment (1 production,
// 2 homologation), the certificate (PATH_CERTIFICADO_DIGITAL) and the layout version "4.00".

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

namespace tarvo::nfe {

class NFe_Util_2G_Interface {
public:
    virtual ~NFe_Util_2G_Interface() = default;

    // 6001-6003: the certificate is usable. Outputs: 2nd the holder, 7th the end of validity.
    virtual int LocalizarCertificado(QString &certificado, QString &saida1, QString &saida2,
                                     QString &saida3, QString &saida4, QString &saida5,
                                     QString &saida6, QString &saida7) = 0;

    // Status 5300: signed; the result is the signed document.
    virtual QByteArray AssinarDocumento(const QByteArray &documento, const QString &grupo,
                                        const QString &certificado, int &status,
                                        QString &mensagem) = 0;

    // 5501: valid against the schema set `codigo` (68: nfe_v4.00.xsd).
    virtual int ValidarEsquema(const QByteArray &documento, int codigo, QString &mensagem,
                               QString &numero, QString &detalhe) = 0;

    // 5601: the key was made.
    virtual int GerarChaveAcesso(const QString &cUF, const QString &ano, const QString &mes,
                                 const QString &cnpj, const QString &modelo, const QString &serie,
                                 const QString &numero, const QString &tipoEmissao,
                                 const QString &cnpjChave, QString &mensagem, QString &cNF,
                                 QString &cDV, QString &chave) = 0;

    // Indicators: 1 yes, 2 no. Gives the result code; the barcode is in `codigoBarras`.
    virtual int GerarCodigoBarrasContingencia(const QString &cUF, int tipoEmissao,
                                              const QString &cnpj, double total, int icmsProprio,
                                              int icmsST, const QDateTime &emissao,
                                              QString &codigoBarras, QString &texto) = 0;

    // 107 or less: answered.
    virtual int ConsultarStatusServico(const QString &autorizador, const QString &uf, int ambiente,
                                       const QString &certificado, const QString &versao,
                                       QString &texto, QString &resposta, QString &mensagem,
                                       int zero1, int zero2, int zero3) = 0;

    // 103: received.
    virtual int TransmitirLote(const QString &autorizador, int ambiente, const QString &certificado,
                               const QString &versao, const QByteArray &lote, int zero,
                               QString &resposta, QString &mensagem, QString &saida1,
                               QString &saida2, QString &saida3, int zero1, int zero2,
                               int zero3) = 0;

    // The answer; empty: failure.
    virtual QString ConsultarRecibo(const QString &autorizador, int ambiente,
                                    const QString &certificado, const QString &versao,
                                    QString &texto, QString &numero, QString &mensagem,
                                    const QString &recibo, QString &saida1, QString &saida2,
                                    int zero1, int zero2, int zero3) = 0;

    // The answer; empty: failure.
    virtual QString EnviarEventoCancelamento(const QString &autorizador, int ambiente,
                                             const QString &certificado, const QString &versao,
                                             QString &mensagemEnviada, QString &resposta,
                                             QString &numero, QString &erro, const QString &chave,
                                             const QString &protocolo, const QString &justificativa,
                                             const QString &dataHoraEvento, QString &saida1,
                                             QString &saida2, int zero1, int zero2, int zero3,
                                             QString &saida3) = 0;

    // 101: cancelled; the answer then holds "<procEventoNFe".
    virtual int ConsultarSituacaoNFe(const QString &autorizador, int ambiente,
                                     const QString &certificado, const QString &versao,
                                     QString &saida1, QString &resposta, QString &saida3,
                                     const QString &chave, int zero1, int zero2, int zero3) = 0;

    // The access key of a note. Outputs: message, cNF, cDV, key, and the status (5601: made).
    virtual void GeraChaveAcesso2G(const QString &cUF, const QString &ano, const QString &mes,
                                   const QString &cnpj, const QString &modelo, const QString &serie,
                                   const QString &numero, const QString &tipoEmissao,
                                   const QString &cnpjChave, QString &mensagem, QString &cNF,
                                   QString &cDV, QString &chave, int &status) = 0;

    // The distribution document (nfeProc) of a signed NF-e: its protocol asked of the authority
    // and joined to it. `documento` is the signed file a byte to a character (as read), or its
    // text. Status 6201 authorised, 6216 denied, 6217 cancelled (each with the document); any
    // other: `erro` says why.
    virtual void ConsultaDistribuicaoNFe2G(const QString &autorizador, QString &documento,
                                           const QString &certificado, const QString &vazio1,
                                           const QString &vazio2, const QString &vazio3,
                                           QString &saida1, QString &saida2, int &status,
                                           QString &erro, QString &distribuicao) = 0;

    // The correction letter (event 110110) of a key. Status 135 registered, 573 already
    // registered, above 999 the call failed, any other a rejection. `acentuado` 0 sends the
    // correction without accents and tells afterwards whether any were taken out. The result
    // is the authority's answer.
    virtual QString EnviaCCe2G(QString &autorizador, int &ambiente, QString &certificado,
                               const QString &versao, QString &saida1, QString &saida2, int &status,
                               QString &mensagem, const QString &chave, const QString &correcao,
                               int &acentuado, int sequencia, QString &dataHoraEvento,
                               QString &protocolo, QString &dataHoraProtocolo,
                               const QString &vazio1, const QString &vazio2,
                               const QString &vazio3) = 0;

    // The operations below have a default that throws Error, for components that do not offer
    // them. Outputs start empty.

    // Voids a range of numbers never used. 102 granted, with the protocol and its date-time;
    // above 999 the call failed. The three empty texts are kept for the callers.
    virtual int InutilizaNumeracao(const QString &autorizador, int ambiente,
                                   const QString &certificado, const QString &versao,
                                   const QString &cUF, const QString &ano, const QString &cnpj,
                                   const QString &modelo, const QString &serie,
                                   const QString &numeroInicial, const QString &numeroFinal,
                                   const QString &justificativa, const QString &vazio1,
                                   const QString &vazio2, const QString &vazio3,
                                   QString &mensagem, QString &resposta, QString &protocolo,
                                   QString &dataHoraProtocolo);

    // The certificate the user picked; empty when none was.
    virtual QString SelecionaCertificado();

    // The documents issued against the CNPJ after `ultimoNSU`, from the national environment
    // ("AN"). 138 documents, 137 none. `documentos` holds one line per document: its NSU in
    // characters 1 to 15, its schema name, and its XML from character 53 on, each behind a "|".
    // `indicador` comes back as the number of documents.
    virtual int ConsultaDistribuicaoNSU(const QString &autorizador, int ambiente,
                                        const QString &certificado, const QString &versao,
                                        const QString &cnpj, const QString &cUF,
                                        const QString &ultimoNSU, int &indicador,
                                        QString &mensagem, QString &novoUltimoNSU,
                                        QString &documentos);

    // One document by its access key. 138 found: `esquema` names its schema
    // ("procNFe_v4.00.xsd" for the full document) and `documento` is its XML.
    virtual int BaixaNFeChave(const QString &autorizador, int ambiente, const QString &certificado,
                              const QString &versao, const QString &cnpj, const QString &chave,
                              QString &mensagem, QString &esquema, QString &documento);

    // The recipient's manifest event of a key: `evento` 0 confirmation, 1 awareness, 2 operation
    // not recognised, 3 operation not performed (the only one with a justification). 135 or 655
    // recorded; `dataHora` "yyyy-MM-dd hh:mm:ss" at the recipient's or with its offset.
    virtual int EnviaManifestacao(const QString &autorizador, int ambiente,
                                  const QString &certificado, const QString &versao,
                                  const QString &chave, const QString &cnpj,
                                  const QString &dataHora, int evento,
                                  const QString &justificativa, QString &mensagem);

    // Shows the DANFE of an NF-e's XML (nfeProc). The seven options are kept for the callers.
    // A result above 7901 is a failure, its reason in `mensagem`.
    virtual int GeraDANFE(const QString &xml, const QString &opcao1, const QString &opcao2,
                          const QString &opcao3, const QString &opcao4, const QString &opcao5,
                          const QString &opcao6, const QString &opcao7, QString &mensagem);
};

using FabricaNFeUtil = std::function<std::unique_ptr<NFe_Util_2G_Interface>()>;

// The factory the NF-e services use; none installed until the component is.
void instalaFabricaNFeUtil(FabricaNFeUtil fabrica);
bool NFeUtilInstalado();
// A new component; throws Error when none is installed.
std::unique_ptr<NFe_Util_2G_Interface> CoUtil();

// Text of a failed call's code.
QString RetornaMensagemFalhaWS(int codigo);

// While one lives, the components' calls wait at most `segundos` for the authority (a call made
// inside a database transaction must not hold it for the usual time-out). Scopes nest; the
// shortest wins.
class PrazoCurtoServicoNFe {
public:
    explicit PrazoCurtoServicoNFe(int segundos);
    ~PrazoCurtoServicoNFe();
    PrazoCurtoServicoNFe(const PrazoCurtoServicoNFe &) = delete;
    PrazoCurtoServicoNFe &operator=(const PrazoCurtoServicoNFe &) = delete;

private:
    int anterior_;
};
// The time-out a call uses: `configurado`, or the live scope's when shorter.
int PrazoServicoNFeSegundos(int configurado);

} // namespace tarvo::nfe
