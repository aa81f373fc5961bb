#pragma once

// The MDF-e service component: certificate lookup, access key and QR text, status service,
// sending with signing and schema validation, situation query, and the closing (110112) and
// cancellation (110111) events. Callers make one for each operation through the installed
// factory; arguments are in the order the MDF-e services have always passed them, outputs start
// empty, and `codigo` gets the result code.
//
// Common arguments: the authoriser (always "RS"), the environment (1 production,
// 2 homologation), the certificate (PATH_CERTIFICADO_DIGITAL, its password from the secret
// store) and the layout version "3.00". The three `vazio` arguments are always empty.

#include <QString>

#include <functional>
#include <memory>

namespace tarvo::nfe {

class MDFe_Util_Interface {
public:
    virtual ~MDFe_Util_Interface() = default;

    // Up to 107: answered and in operation. `resposta` the retConsStatServMDFe document.
    virtual void ConsultaStatusServico(const QString &autorizador, const QString &uf, int ambiente,
                                       const QString &certificado, const QString &versao,
                                       QString &saida1, QString &resposta, QString &motivo,
                                       QString &saida4, QString &saida5, QString &saida6,
                                       const QString &vazio1, const QString &vazio2,
                                       const QString &vazio3, int &codigo) = 0;

    // The authority's cStat for the key (100 authorised, 101 cancelled, 132 closed…).
    virtual void ConsultaSituacao(const QString &autorizador, int ambiente,
                                  const QString &certificado, const QString &versao,
                                  QString &saida1, QString &saida2, QString &motivo,
                                  const QString &chave, const QString &vazio1,
                                  const QString &vazio2, const QString &vazio3, int &codigo) = 0;

    // 135: registered. `pedido` the event request as sent, `resposta` the answer.
    virtual void Cancelamento(const QString &autorizador, int ambiente, const QString &certificado,
                              const QString &versao, QString &pedido, QString &resposta,
                              int &codigo, QString &motivo, const QString &chave,
                              const QString &protocolo, const QString &justificativa,
                              const QString &dataHoraEvento, QString &protocoloEvento,
                              QString &dataHoraRegistro, const QString &vazio1,
                              const QString &vazio2, const QString &vazio3,
                              QString &eventoProcessado) = 0;

    // 135: registered.
    virtual void Encerramento(const QString &autorizador, int ambiente, const QString &certificado,
                              const QString &versao, QString &saida1, QString &saida2, int &codigo,
                              QString &motivo, const QString &chave, const QString &protocolo,
                              const QString &dataEncerramento, const QString &cUF,
                              const QString &cMun, const QString &dataHoraEvento,
                              QString &protocoloEvento, QString &dataHoraRegistro,
                              const QString &vazio1, const QString &vazio2, const QString &vazio3,
                              QString &eventoProcessado) = 0;

    // 6001-6003: the certificate is usable; `certificado` then names the one to use.
    virtual void LocalizaCertificado(QString &certificado, QString &mensagem, QString &saida2,
                                     QString &saida3, QString &saida4, QString &saida5,
                                     QString &saida6, QString &saida7, int &codigo) = 0;

    // 5601: made.
    virtual void ChaveAcesso(const QString &cUF, const QString &ano, const QString &mes,
                             const QString &cnpj, const QString &modelo, const QString &serie,
                             const QString &numero, const QString &tipoEmissao,
                             const QString &cnpjChave, QString &mensagem, QString &cMDF,
                             QString &cDV, QString &chave, int &codigo) = 0;

    // `codigo` the answer's cStat (100 authorised, 105 in process…) or a failure code.
    // `documento` the MDF-e as read, one character per byte.
    virtual void Envia(const QString &autorizador, const QString &documento,
                       const QString &certificado, const QString &versao, QString &saida1,
                       QString &saida2, int &codigo, QString &motivo, QString &saida5,
                       QString &protocolo, QString &dataHoraProtocolo,
                       QString &documentoProcessado, const QString &vazio1, const QString &vazio2,
                       const QString &vazio3, QString &ultima) = 0;

    virtual void QrCode(const QString &enderecoBase, const QString &chave, int ambiente,
                        const QString &certificado, QString &texto, int &codigo, QString &saida2,
                        QString &saida3) = 0;
};

using FabricaMDFeUtil = std::function<std::unique_ptr<MDFe_Util_Interface>()>;

// The factory the MDF-e services use; none installed until the component is.
void instalaFabricaMDFeUtil(FabricaMDFeUtil fabrica);
bool MDFeUtilInstalado();
// A new component; throws Error when none is installed.
std::unique_ptr<MDFe_Util_Interface> CoMDFeUtil();

} // namespace tarvo::nfe
