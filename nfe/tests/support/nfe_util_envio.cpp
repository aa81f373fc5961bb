#include "nfe/tests/support/nfe_util_envio.h"

#include "framework/core/errors.h"

#include <QRegularExpression>

namespace tarvo::nfe::testing {

namespace {

class ComponenteEnvio final : public NFe_Util_2G_Interface {
public:
    ComponenteEnvio(const ConfiguracaoNFeUtil &cfg, std::shared_ptr<RoteiroEnvioNFe> r)
        : real_(cfg), r_(std::move(r))
    {
    }

    int LocalizarCertificado(QString &certificado, QString &mensagem, QString &titular,
                             QString &emissor, QString &numeroSerie, QString &validoDe,
                             QString &cnpj, QString &validoAte) override
    {
        if (r_->certificadoCodigo) {
            mensagem = r_->certificadoMensagem;
            return r_->certificadoCodigo;
        }
        return real_.LocalizarCertificado(certificado, mensagem, titular, emissor, numeroSerie,
                                          validoDe, cnpj, validoAte);
    }
    QByteArray AssinarDocumento(const QByteArray &documento, const QString &grupo,
                                const QString &certificado, int &status, QString &mensagem) override
    {
        ++r_->assinaturas;
        const auto falha = r_->falhasAssinatura.constFind(ChaveDoDocumento(documento));
        if (falha != r_->falhasAssinatura.constEnd()) {
            status = falha->codigo;
            mensagem = falha->mensagem;
            return {};
        }
        return real_.AssinarDocumento(documento, grupo, certificado, status, mensagem);
    }
    int ValidarEsquema(const QByteArray &documento, int codigo, QString &mensagem, QString &numero,
                       QString &detalhe) override
    {
        ++r_->validacoes;
        const auto falha = r_->falhasValidacao.constFind(ChaveDoDocumento(documento));
        if (falha != r_->falhasValidacao.constEnd()) {
            mensagem = falha->mensagem;
            numero = QString::number(falha->codigo);
            detalhe = falha->detalhe;
            return falha->codigo;
        }
        if (r_->validacaoRoteirizada) {
            mensagem = QStringLiteral("Documento válido.");
            numero.clear();
            detalhe.clear();
            return 5501;
        }
        return real_.ValidarEsquema(documento, codigo, mensagem, numero, detalhe);
    }
    int GerarChaveAcesso(const QString &cUF, const QString &ano, const QString &mes,
                         const QString &cnpj, const QString &modelo, const QString &serie,
                         const QString &numero, const QString &tipoEmissao,
                         const QString &cnpjChave, QString &mensagem, QString &cNF, QString &cDV,
                         QString &chave) override
    {
        return real_.GerarChaveAcesso(cUF, ano, mes, cnpj, modelo, serie, numero, tipoEmissao,
                                      cnpjChave, mensagem, cNF, cDV, chave);
    }
    int GerarCodigoBarrasContingencia(const QString &cUF, int tipoEmissao, const QString &cnpj,
                                      double total, int icmsProprio, int icmsST,
                                      const QDateTime &emissao, QString &codigoBarras,
                                      QString &texto) override
    {
        return real_.GerarCodigoBarrasContingencia(cUF, tipoEmissao, cnpj, total, icmsProprio,
                                                   icmsST, emissao, codigoBarras, texto);
    }
    int ConsultarStatusServico(const QString &autorizador, const QString &uf, int ambiente,
                               const QString &certificado, const QString &versao, QString &texto,
                               QString &resposta, QString &mensagem, int zero1, int zero2,
                               int zero3) override
    {
        return real_.ConsultarStatusServico(autorizador, uf, ambiente, certificado, versao, texto,
                                            resposta, mensagem, zero1, zero2, zero3);
    }
    int TransmitirLote(const QString &autorizador, int ambiente, const QString &certificado,
                       const QString &versao, const QByteArray &lote, int zero, QString &resposta,
                       QString &mensagem, QString &saida1, QString &saida2, QString &saida3,
                       int zero1, int zero2, int zero3) override
    {
        ++r_->transmissoes;
        r_->lotes << lote;
        if (r_->transmissoesQueLevantam > 0) {
            --r_->transmissoesQueLevantam;
            throw Error(r_->textoLevantado);
        }
        if (!r_->resposta103.isEmpty()) {
            resposta = r_->resposta103;
            mensagem.clear();
            return 103;
        }
        return real_.TransmitirLote(autorizador, ambiente, certificado, versao, lote, zero,
                                    resposta, mensagem, saida1, saida2, saida3, zero1, zero2,
                                    zero3);
    }
    QString ConsultarRecibo(const QString &autorizador, int ambiente, const QString &certificado,
                            const QString &versao, QString &texto, QString &numero,
                            QString &mensagem, const QString &recibo, QString &saida1,
                            QString &saida2, int zero1, int zero2, int zero3) override
    {
        return real_.ConsultarRecibo(autorizador, ambiente, certificado, versao, texto, numero,
                                     mensagem, recibo, saida1, saida2, zero1, zero2, zero3);
    }
    QString EnviarEventoCancelamento(const QString &autorizador, int ambiente,
                                     const QString &certificado, const QString &versao,
                                     QString &mensagemEnviada, QString &resposta, QString &numero,
                                     QString &erro, const QString &chave, const QString &protocolo,
                                     const QString &justificativa, const QString &dataHoraEvento,
                                     QString &saida1, QString &saida2, int zero1, int zero2,
                                     int zero3, QString &saida3) override
    {
        return real_.EnviarEventoCancelamento(autorizador, ambiente, certificado, versao,
                                              mensagemEnviada, resposta, numero, erro, chave,
                                              protocolo, justificativa, dataHoraEvento, saida1,
                                              saida2, zero1, zero2, zero3, saida3);
    }
    int ConsultarSituacaoNFe(const QString &autorizador, int ambiente, const QString &certificado,
                             const QString &versao, QString &saida1, QString &resposta,
                             QString &saida3, const QString &chave, int zero1, int zero2,
                             int zero3) override
    {
        return real_.ConsultarSituacaoNFe(autorizador, ambiente, certificado, versao, saida1,
                                          resposta, saida3, chave, zero1, zero2, zero3);
    }
    void GeraChaveAcesso2G(const QString &cUF, const QString &ano, const QString &mes,
                           const QString &cnpj, const QString &modelo, const QString &serie,
                           const QString &numero, const QString &tipoEmissao,
                           const QString &cnpjChave, QString &mensagem, QString &cNF, QString &cDV,
                           QString &chave, int &status) override
    {
        real_.GeraChaveAcesso2G(cUF, ano, mes, cnpj, modelo, serie, numero, tipoEmissao, cnpjChave,
                                mensagem, cNF, cDV, chave, status);
    }
    void ConsultaDistribuicaoNFe2G(const QString &autorizador, QString &documento,
                                   const QString &certificado, const QString &vazio1,
                                   const QString &vazio2, const QString &vazio3, QString &saida1,
                                   QString &saida2, int &status, QString &erro,
                                   QString &distribuicao) override
    {
        real_.ConsultaDistribuicaoNFe2G(autorizador, documento, certificado, vazio1, vazio2, vazio3,
                                        saida1, saida2, status, erro, distribuicao);
    }
    QString EnviaCCe2G(QString &autorizador, int &ambiente, QString &certificado,
                       const QString &versao, QString &saida1, QString &saida2, int &status,
                       QString &mensagem, const QString &chave, const QString &correcao,
                       int &acentuado, int sequencia, QString &dataHoraEvento, QString &protocolo,
                       QString &dataHoraProtocolo, const QString &vazio1, const QString &vazio2,
                       const QString &vazio3) override
    {
        return real_.EnviaCCe2G(autorizador, ambiente, certificado, versao, saida1, saida2, status,
                                mensagem, chave, correcao, acentuado, sequencia, dataHoraEvento,
                                protocolo, dataHoraProtocolo, vazio1, vazio2, vazio3);
    }

private:
    NFe_Util_2G real_;
    std::shared_ptr<RoteiroEnvioNFe> r_;
};

} // namespace

QString ChaveDoDocumento(const QByteArray &documento)
{
    static const QRegularExpression id(QStringLiteral("Id=\"NFe(\\d{44})\""));
    const QRegularExpressionMatch m = id.match(QString::fromUtf8(documento));
    return m.hasMatch() ? m.captured(1) : QString();
}

NFeUtilEnvio::NFeUtilEnvio(ConfiguracaoNFeUtil configuracao)
    : roteiro_(std::make_shared<RoteiroEnvioNFe>())
{
    instalaFabricaNFeUtil([cfg = std::move(configuracao), r = roteiro_]() {
        return std::make_unique<ComponenteEnvio>(cfg, r);
    });
}

NFeUtilEnvio::~NFeUtilEnvio()
{
    instalaFabricaNFeUtil({});
}

} // namespace tarvo::nfe::testing
