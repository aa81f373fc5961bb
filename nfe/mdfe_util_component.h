#pragma once

// The MDF-e service component on the NF-e stack: the A1 certificate and the access key of the
// NF-e component (model 58), XMLDSig of infMDFe and of the events' infEvento, XSD validation
// against the MDF-e 3.00 set, and the authoriser's SOAP 1.2 services
// ("RS.<environment>.MDFeStatusServico", "MDFeRecepcaoSinc", "MDFeRecepcaoEvento",
// "MDFeConsulta" of [NFE_AUTORIZADORES] in KELM.INI).
//
// Result codes beside the authority's cStat: those of the NF-e component (6001 certificate,
// 5601 key, 50xx transport, 51xx answer, 52xx address table), and
// 5301-5305 signing, 5502-5505 schema (the document is then not sent), 5401 bad arguments.

#include "nfe/mdfe_util.h"
#include "nfe/nfe_util_2g_component.h"

namespace tarvo::nfe {

// The folder holding mdfe_v3.00.xsd: the set installed with the program, else the source tree's.
QString PastaEsquemasMDFe();

class MDFe_Util final : public MDFe_Util_Interface {
public:
    // `configuracao.pastaEsquemas` names the MDF-e set (PastaEsquemasMDFe by default).
    explicit MDFe_Util(ConfiguracaoNFeUtil configuracao);

    void ConsultaStatusServico(const QString &autorizador, const QString &uf, int ambiente,
                               const QString &certificado, const QString &versao, QString &saida1,
                               QString &resposta, QString &motivo, QString &saida4,
                               QString &saida5, QString &saida6, const QString &vazio1,
                               const QString &vazio2, const QString &vazio3,
                               int &codigo) override;
    void ConsultaSituacao(const QString &autorizador, int ambiente, const QString &certificado,
                          const QString &versao, QString &saida1, QString &saida2, QString &motivo,
                          const QString &chave, const QString &vazio1, const QString &vazio2,
                          const QString &vazio3, int &codigo) override;
    void Cancelamento(const QString &autorizador, int ambiente, const QString &certificado,
                      const QString &versao, QString &pedido, QString &resposta, int &codigo,
                      QString &motivo, const QString &chave, const QString &protocolo,
                      const QString &justificativa, const QString &dataHoraEvento,
                      QString &protocoloEvento, QString &dataHoraRegistro, const QString &vazio1,
                      const QString &vazio2, const QString &vazio3,
                      QString &eventoProcessado) override;
    void Encerramento(const QString &autorizador, int ambiente, const QString &certificado,
                      const QString &versao, QString &saida1, QString &saida2, int &codigo,
                      QString &motivo, const QString &chave, const QString &protocolo,
                      const QString &dataEncerramento, const QString &cUF, const QString &cMun,
                      const QString &dataHoraEvento, QString &protocoloEvento,
                      QString &dataHoraRegistro, const QString &vazio1, const QString &vazio2,
                      const QString &vazio3, QString &eventoProcessado) override;
    void LocalizaCertificado(QString &certificado, QString &mensagem, QString &saida2,
                             QString &saida3, QString &saida4, QString &saida5, QString &saida6,
                             QString &saida7, int &codigo) override;
    void ChaveAcesso(const QString &cUF, const QString &ano, const QString &mes,
                     const QString &cnpj, const QString &modelo, const QString &serie,
                     const QString &numero, const QString &tipoEmissao, const QString &cnpjChave,
                     QString &mensagem, QString &cMDF, QString &cDV, QString &chave,
                     int &codigo) override;
    void Envia(const QString &autorizador, const QString &documento, const QString &certificado,
               const QString &versao, QString &saida1, QString &saida2, int &codigo,
               QString &motivo, QString &saida5, QString &protocolo, QString &dataHoraProtocolo,
               QString &documentoProcessado, const QString &vazio1, const QString &vazio2,
               const QString &vazio3, QString &ultima) override;
    void QrCode(const QString &enderecoBase, const QString &chave, int ambiente,
                const QString &certificado, QString &texto, int &codigo, QString &saida2,
                QString &saida3) override;

private:
    struct Evento;
    void evento(const Evento &e, QString &pedido, QString &resposta, int &codigo, QString &motivo,
                QString &protocoloEvento, QString &dataHoraRegistro, QString &processado);
    RespostaServicoFiscal chama(const QString &autorizador, int ambiente, const char *servico,
                                const char *retorno, const QString &certificado,
                                const QByteArray &mensagem) const;
    QString senha(const QString &certificado) const;

    ConfiguracaoNFeUtil cfg_;
    NFe_Util_2G nfe_;
};

} // namespace tarvo::nfe
