#include "nfe/tests/support/nfe_util_double.h"

#include "framework/core/errors.h"
#include "nfe/nfe_access_key.h"

#include <QRegularExpression>

namespace tarvo::nfe::testing {

namespace {

[[noreturn]] void naoRoteirizado(const char *operation)
{
    throw Error(QStringLiteral("Operação não roteirizada no teste: ") + QLatin1String(operation));
}

class Duble final : public NFe_Util_2G_Interface {
public:
    explicit Duble(std::shared_ptr<RoteiroNFeUtil> r) : r_(std::move(r)) {}

    int LocalizarCertificado(QString &certificado, QString &mensagem, QString &titular, QString &,
                             QString &, QString &, QString &, QString &validade) override
    {
        r_->chamadas << QStringLiteral("LocalizarCertificado(") + certificado + QLatin1Char(')');
        mensagem = r_->certificadoMensagem;
        titular = r_->certificadoTitular;
        validade = r_->certificadoValidade;
        return r_->certificadoCodigo;
    }
    QByteArray AssinarDocumento(const QByteArray &, const QString &, const QString &, int &,
                                QString &) override
    {
        naoRoteirizado("AssinarDocumento");
    }
    int ValidarEsquema(const QByteArray &, int, QString &, QString &, QString &) override
    {
        naoRoteirizado("ValidarEsquema");
    }
    int GerarChaveAcesso(const QString &cUF, const QString &ano, const QString &mes,
                         const QString &cnpj, const QString &modelo, const QString &serie,
                         const QString &numero, const QString &tipoEmissao,
                         const QString &cnpjChave, QString &mensagem, QString &cNF, QString &cDV,
                         QString &chave) override
    {
        r_->chamadas << QStringLiteral("GerarChaveAcesso(") +
                            QStringList{cUF,   ano,    mes,         cnpj,     modelo,
                                        serie, numero, tipoEmissao, cnpjChave}
                                .join(QLatin1Char('|')) +
                            QLatin1Char(')');
        mensagem = r_->mensagemChave;
        if (r_->resultadoChave != 5601)
            return r_->resultadoChave;
        const ChaveAcessoNFe k =
            MontaChaveAcessoNFe(cUF, ano, mes, cnpj, modelo, serie, numero, tipoEmissao,
                                QString::number(r_->proximoCNF++));
        cNF = k.cNF;
        cDV = QString::number(k.cDV);
        chave = k.chave;
        return 5601;
    }
    int GerarCodigoBarrasContingencia(const QString &cUF, int tipoEmissao, const QString &cnpj,
                                      double total, int icmsProprio, int icmsST,
                                      const QDateTime &emissao, QString &codigoBarras,
                                      QString &texto) override
    {
        r_->chamadas
            << QStringLiteral("GerarCodigoBarrasContingencia(%1|%2)").arg(icmsProprio).arg(icmsST);
        codigoBarras = CodigoBarrasContingenciaNFe(cUF, tipoEmissao, cnpj, total, icmsProprio,
                                                   icmsST, emissao.date());
        texto = codigoBarras;
        return 0;
    }
    int ConsultarStatusServico(const QString &autorizador, const QString &uf, int ambiente,
                               const QString &certificado, const QString &versao, QString &,
                               QString &resposta, QString &mensagem, int, int, int) override
    {
        r_->chamadas << QStringLiteral("ConsultarStatusServico(") +
                            QStringList{autorizador, uf, QString::number(ambiente), certificado,
                                        versao}
                                .join(QLatin1Char('|')) +
                            QLatin1Char(')');
        resposta = r_->statusResposta;
        mensagem = r_->statusErro;
        return r_->statusCodigo;
    }
    int TransmitirLote(const QString &, int, const QString &, const QString &, const QByteArray &,
                       int, QString &, QString &, QString &, QString &, QString &, int, int,
                       int) override
    {
        naoRoteirizado("TransmitirLote");
    }
    QString ConsultarRecibo(const QString &, int, const QString &, const QString &, QString &,
                            QString &, QString &, const QString &, QString &, QString &, int, int,
                            int) override
    {
        naoRoteirizado("ConsultarRecibo");
    }
    QString EnviarEventoCancelamento(const QString &, int, const QString &, const QString &,
                                     QString &, QString &, QString &, QString &, const QString &,
                                     const QString &, const QString &, const QString &, QString &,
                                     QString &, int, int, int, QString &) override
    {
        naoRoteirizado("EnviarEventoCancelamento");
    }
    int ConsultarSituacaoNFe(const QString &autorizador, int, const QString &, const QString &,
                             QString &, QString &resposta, QString &, const QString &chave, int,
                             int, int) override
    {
        if (r_->situacaoCodigo == 0)
            naoRoteirizado("ConsultarSituacaoNFe");
        r_->chamadas << QStringLiteral("ConsultarSituacaoNFe(") + autorizador + QLatin1Char('|') +
                            chave + QLatin1Char(')');
        resposta = r_->situacaoResposta;
        return r_->situacaoCodigo;
    }

    void GeraChaveAcesso2G(const QString &cUF, const QString &ano, const QString &mes,
                           const QString &cnpj, const QString &modelo, const QString &serie,
                           const QString &numero, const QString &tipoEmissao,
                           const QString &cnpjChave, QString &mensagem, QString &cNF, QString &cDV,
                           QString &chave, int &status) override
    {
        const qsizetype antes = r_->chamadas.size();
        status = GerarChaveAcesso(cUF, ano, mes, cnpj, modelo, serie, numero, tipoEmissao,
                                  cnpjChave, mensagem, cNF, cDV, chave);
        r_->chamadas[antes].replace(QStringLiteral("GerarChaveAcesso("),
                                    QStringLiteral("GeraChaveAcesso2G("));
    }
    void ConsultaDistribuicaoNFe2G(const QString &autorizador, QString &documento,
                                   const QString &certificado, const QString &, const QString &,
                                   const QString &, QString &, QString &, int &status,
                                   QString &erro, QString &distribuicao) override
    {
        static const QRegularExpression id(QStringLiteral("Id=\"NFe([0-9]{44})\""));
        const QString chave = id.match(documento).captured(1);
        r_->chamadas << QStringLiteral("ConsultaDistribuicaoNFe2G(") + autorizador +
                            QLatin1Char('|') + chave + QLatin1Char('|') + certificado +
                            QLatin1Char(')');
        status = r_->distribuicaoStatus;
        erro = r_->distribuicaoErro;
        distribuicao.clear();
        if (status != 6201 && status != 6216 && status != 6217)
            return;
        distribuicao = !r_->distribuicaoDocumento.isEmpty()
                           ? r_->distribuicaoDocumento
                           : QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc "
                                            "versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf."
                                            "br/nfe\">") +
                                 documento +
                                 QStringLiteral("<protNFe versao=\"4.00\"><infProt><chNFe>") +
                                 chave + QStringLiteral("</chNFe></infProt></protNFe></nfeProc>");
    }
    QString EnviaCCe2G(QString &autorizador, int &ambiente, QString &, const QString &, QString &,
                       QString &, int &status, QString &mensagem, const QString &chave,
                       const QString &correcao, int &acentuado, int sequencia, QString &dataHora,
                       QString &protocolo, QString &dataHoraProtocolo, const QString &,
                       const QString &, const QString &) override
    {
        r_->cceDataHora = dataHora;
        r_->chamadas << QStringLiteral("EnviaCCe2G(") +
                            QStringList{autorizador, QString::number(ambiente), chave,
                                        QString::number(sequencia), correcao}
                                .join(QLatin1Char('|')) +
                            QLatin1Char(')');
        r_->cceAcentuado = QString::number(acentuado);
        status = r_->cceStatus;
        mensagem = r_->cceMensagem;
        protocolo.clear();
        dataHoraProtocolo.clear();
        if (status == 135) {
            protocolo = QString::number(r_->proximoProtocoloCCe++);
            dataHoraProtocolo = r_->cceDataHoraProtocolo;
        }
        if (status > 999)
            return {};
        const QString chaveResposta = r_->cceChaveResposta.isEmpty() ? chave : r_->cceChaveResposta;
        const QString tipo =
            r_->cceTipoResposta.isEmpty() ? QStringLiteral("110110") : r_->cceTipoResposta;
        const int seq = r_->cceSequenciaResposta > 0 ? r_->cceSequenciaResposta : sequencia;
        return QStringLiteral("<retEnvEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
                              "versao=\"1.00\"><cStat>128</cStat><retEvento versao=\"1.00\">"
                              "<infEvento><cStat>%1</cStat><chNFe>%2</chNFe>"
                              "<tpEvento>%3</tpEvento><nSeqEvento>%4</nSeqEvento>"
                              "<nProt>%5</nProt></infEvento></retEvento></retEnvEvento>")
            .arg(status)
            .arg(chaveResposta, tipo)
            .arg(seq)
            .arg(protocolo);
    }

    int InutilizaNumeracao(const QString &autorizador, int ambiente, const QString &,
                           const QString &, const QString &cUF, const QString &ano,
                           const QString &cnpj, const QString &modelo, const QString &serie,
                           const QString &inicial, const QString &final,
                           const QString &justificativa, const QString &, const QString &,
                           const QString &, QString &mensagem, QString &resposta,
                           QString &protocolo, QString &dataHora) override
    {
        r_->chamadas << QStringLiteral("InutilizaNumeracao(") +
                            QStringList{autorizador, QString::number(ambiente), cUF, ano, cnpj,
                                        modelo, serie, inicial, final, justificativa}
                                .join(QLatin1Char('|')) +
                            QLatin1Char(')');
        mensagem = r_->inutilizacaoMensagem;
        const bool concedida = r_->inutilizacaoStatus == 102;
        resposta = QStringLiteral("<retInutNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
                                  "versao=\"4.00\"><infInut><cStat>%1</cStat><nNFIni>%2"
                                  "</nNFIni><nNFFin>%3</nNFFin></infInut></retInutNFe>")
                       .arg(r_->inutilizacaoStatus)
                       .arg(inicial, final);
        protocolo = concedida ? r_->inutilizacaoProtocolo : QString();
        dataHora = concedida ? r_->inutilizacaoDataHora : QString();
        return r_->inutilizacaoStatus;
    }
    int GeraDANFE(const QString &xml, const QString &o1, const QString &o2, const QString &o3,
                  const QString &o4, const QString &o5, const QString &o6, const QString &o7,
                  QString &mensagem) override
    {
        r_->chamadas << QStringLiteral("GeraDANFE(") +
                            QStringList{o1, o2, o3, o4, o5, o6, o7}.join(QLatin1Char('|')) +
                            QLatin1Char(')');
        r_->danfeXml = xml;
        mensagem = r_->danfeMensagem;
        return r_->danfeResultado;
    }
    QString SelecionaCertificado() override
    {
        r_->chamadas << QStringLiteral("SelecionaCertificado()");
        return r_->certificadoSelecionado;
    }
    int ConsultaDistribuicaoNSU(const QString &autorizador, int ambiente, const QString &,
                                const QString &, const QString &cnpj, const QString &cUF,
                                const QString &ultimoNSU, int &indicador, QString &mensagem,
                                QString &novoUltimoNSU, QString &documentos) override
    {
        r_->chamadas << QStringLiteral("ConsultaDistribuicaoNSU(") +
                            QStringList{autorizador, QString::number(ambiente), cnpj, cUF,
                                        ultimoNSU}
                                .join(QLatin1Char('|')) +
                            QLatin1Char(')');
        if (r_->respostasNSU.isEmpty()) {
            mensagem = QStringLiteral("Nenhum documento localizado");
            novoUltimoNSU = ultimoNSU;
            documentos.clear();
            indicador = 0;
            return 137;
        }
        const RoteiroNFeUtil::RespostaNSU r = r_->respostasNSU.takeFirst();
        mensagem = r.mensagem;
        novoUltimoNSU = r.ultimoNSU;
        documentos = r.documentos;
        indicador = documentos.isEmpty() ? 0 : int(documentos.count(QLatin1Char('\n'))) + 1;
        return r.status;
    }
    int BaixaNFeChave(const QString &autorizador, int ambiente, const QString &, const QString &,
                      const QString &cnpj, const QString &chave, QString &mensagem,
                      QString &esquema, QString &documento) override
    {
        r_->chamadas << QStringLiteral("BaixaNFeChave(") +
                            QStringList{autorizador, QString::number(ambiente), cnpj, chave}.join(
                                QLatin1Char('|')) +
                            QLatin1Char(')');
        documento = r_->documentosPorChave.value(chave);
        esquema = documento.isEmpty() ? QString() : QStringLiteral("procNFe_v4.00.xsd");
        mensagem = documento.isEmpty() ? QStringLiteral("NF-e nao consta na base de dados")
                                       : QStringLiteral("Documento localizado");
        return documento.isEmpty() ? 217 : 138;
    }
    int EnviaManifestacao(const QString &autorizador, int ambiente, const QString &,
                          const QString &, const QString &chave, const QString &cnpj,
                          const QString &dataHora, int evento, const QString &justificativa,
                          QString &mensagem) override
    {
        r_->manifestacaoDataHora = dataHora;
        r_->chamadas << QStringLiteral("EnviaManifestacao(") +
                            QStringList{autorizador, QString::number(ambiente), chave, cnpj,
                                        QString::number(evento), justificativa}
                                .join(QLatin1Char('|')) +
                            QLatin1Char(')');
        mensagem = r_->manifestacaoMensagem;
        return r_->manifestacaoStatus;
    }

private:
    std::shared_ptr<RoteiroNFeUtil> r_;
};

} // namespace

QString DocumentoDistribuido(const QString &nsu, const QString &esquema, const QString &xml)
{
    return nsu.rightJustified(15, QLatin1Char('0'), true) + QLatin1Char('|') +
           esquema.leftJustified(35, QLatin1Char(' '), true) + QLatin1Char('|') + xml;
}

NFeUtilRoteirizado::NFeUtilRoteirizado() : roteiro_(std::make_shared<RoteiroNFeUtil>())
{
    instalaFabricaNFeUtil([r = roteiro_]() { return std::make_unique<Duble>(r); });
}

NFeUtilRoteirizado::~NFeUtilRoteirizado()
{
    instalaFabricaNFeUtil({});
}

} // namespace tarvo::nfe::testing
