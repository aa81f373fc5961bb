#include "nfe/nfe_status_service.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/dataset.h"
#include "framework/db/server_clock.h"
#include "framework/xml/xml_loader.h"
#include "nfe/nfe_generation_context.h"
#include "nfe/nfe_session.h"
#include "nfe/nfe_text_writer.h"
#include "nfe/nfe_util_2g.h"
#include "nfe/ret_cons_stat_serv.h"
#include "nfe/tdm_nfe.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace tarvo::nfe {

namespace {

struct Autorizadores {
    const char *uf;
    const char *normal;
    const char *svc;
};

const Autorizadores kAutorizadores[] = {
    {"AC", "SVRS", "SVC-AN"}, {"AL", "SVRS", "SVC-AN"}, {"AM", "AM", "SVC-RS"},
    {"AP", "SVRS", "SVC-AN"}, {"BA", "BA", "SVC-RS"},   {"CE", "CE", "SVC-RS"},
    {"DF", "SVRS", "SVC-AN"}, {"ES", "SVRS", "SVC-AN"}, {"GO", "GO", "SVC-RS"},
    {"MA", "SVAN", "SVC-RS"}, {"MG", "MG", "SVC-AN"},   {"MS", "MS", "SVC-RS"},
    {"MT", "MT", "SVC-RS"},   {"PA", "SVRS", "SVC-AN"}, {"PB", "SVRS", "SVC-AN"},
    {"PE", "PE", "SVC-RS"},   {"PI", "SVRS", "SVC-RS"}, {"PR", "PR", "SVC-RS"},
    {"RJ", "SVRS", "SVC-AN"}, {"RN", "SVRS", "SVC-AN"}, {"RO", "SVRS", "SVC-AN"},
    {"RR", "SVRS", "SVC-AN"}, {"RS", "RS", "SVC-AN"},   {"SC", "SVRS", "SVC-AN"},
    {"SE", "SVRS", "SVC-AN"}, {"SP", "SP", "SVC-AN"},   {"TO", "SVRS", "SVC-AN"},
    {"", "", "SVC-AN"},
};

std::function<void(const std::function<void()> &)> &executor()
{
    static std::function<void(const std::function<void()> &)> e;
    return e;
}

std::optional<QDateTime> &relogio()
{
    static std::optional<QDateTime> r;
    return r;
}

QString campo(const db::Dataset &d, const char *column)
{
    if (!d.Active() || d.IsEmpty())
        return QString();
    const db::Field *f = d.FindField(QLatin1String(column));
    return f ? f->AsString() : QString();
}

// Writes the answer file whole or not at all.
void gravaArquivo(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Error(QStringLiteral("Não foi possível gravar o arquivo ") + path +
                    QStringLiteral(": ") + file.errorString());
}

TXMLRetConsStatServ carregaResposta(TdmNFe &dm, const QString &path)
{
    // The answer came from the network: the loader reads no DTD and expands no entity.
    try {
        dm.XMLStatusServico = xml::loadXmlFile(path);
    } catch (const xml::XmlLoadError &e) {
        throw Error(QStringLiteral("Retorno do status do serviço inválido: ") + e.message());
    }
    return GetRetConsStatServBinding(dm.XMLStatusServico);
}

bool pastaExiste(const QString &pasta)
{
    if (!pasta.isEmpty() && QDir(pasta).exists())
        return true;
    MensagemSistema(QStringLiteral("Problemas com configuração dos diretórios da filial padrão. "
                                   "Verifique os parâmetros da filial!"),
                    QStringLiteral("E"));
    return false;
}

// The answer file written by hand after a failed query: one line, the authority's layout.
QByteArray respostaManual(TdmNFe &dm, int ambiente, int codigo, const QString &erro,
                          const QString &uf)
{
    // The texts go in escaped but untrimmed, as the file has always held them.
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>") +
           TextoNFe()
               .abre("retConsStatServ",
                     {{"versao", QStringLiteral("4.00")},
                      {"xmlns", QStringLiteral("http://www.portalfiscal.inf.br/nfe")}})
               .elemento("tpAmb", QString::number(ambiente))
               .elemento("cStat", QString::number(codigo))
               .abre("xMotivo")
               .bruto(EscapaTextoNFe(RetiraAcentosNFe(dm, erro)))
               .fecha("xMotivo")
               .abre("xUF")
               .bruto(EscapaTextoNFe(uf))
               .fecha("xUF")
               .elemento("dhRecbto", RelogioStatusNFe(dm.adoconn(), uf)
                                         .toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")))
               .elemento("tMed", QStringLiteral("1"))
               .fecha("retConsStatServ")
               .utf8();
}

// How a status call ended, by the component's code.
enum class DesfechoStatus {
    Respondeu, // 107 or lower: the authority answered that it works
    Falhou,    // the service cannot be used now: contingency
    Ilegivel   // nothing can be told about the service: reported, nothing changes
};

DesfechoStatus desfecho(int codigo)
{
    if (codigo <= 107)
        return DesfechoStatus::Respondeu;
    // The authority's own codes (stopped, refusing), a transport that fails or an HTTP error
    // status, and an authoriser without a usable address.
    if (codigo <= 999 || (codigo >= 5001 && codigo <= 5017) || codigo == 5101 ||
        (codigo >= 5201 && codigo <= 5206))
        return DesfechoStatus::Falhou;
    // An answer that came but holds no status document of the NF-e namespace (empty, not XML, a
    // SOAP fault, another element) is no outage, nor is any code the component does not name.
    return DesfechoStatus::Ilegivel;
}

} // namespace

QString RetornaAutorizadorUF(TdmNFe &dm, const QString &uf, const QString &flagSVC)
{
    db::Dataset &status = dm.adodts_NFEStatus;
    if (!status.Active())
        status.Open();
    const bool svc =
        flagSVC == QLatin1String("S") && campo(status, "TIPO_OPERACAO") == QLatin1String("3");
    for (const Autorizadores &a : kAutorizadores)
        if (uf == QLatin1String(a.uf))
            return QString::fromLatin1(svc ? a.svc : a.normal);
    return svc ? QString() : uf;
}

QString RetornaAutorizadorTipoEmissao(TdmNFe &dm, const QString &tipoEmissao, const QString &uf)
{
    if (tipoEmissao == QLatin1String("6"))
        return QStringLiteral("SVC-AN");
    if (tipoEmissao == QLatin1String("7"))
        return QStringLiteral("SVC-RS");
    return RetornaAutorizadorUF(dm, uf, QStringLiteral("N"));
}

void instalaExecutorServicoNFe(std::function<void(const std::function<void()> &)> e)
{
    executor() = std::move(e);
}

void ExecutaServicoNFe(const std::function<void()> &trabalho)
{
    if (executor())
        executor()(trabalho);
    else
        trabalho();
}

void fixaRelogioStatusNFe(std::optional<QDateTime> quando)
{
    relogio() = std::move(quando);
}

QDateTime RelogioStatusNFe(db::Database &db, const QString &uf)
{
    return relogio() ? *relogio() : db::DataHoraFiscal(db, uf);
}

void ConsultaStatusServicoNFe(TdmNFe &dm, ValoresNFe &valores, QString &dataHora, QString &mensagem,
                              QString &tempo, int filial, QString &retorno)
{
    dataHora.clear();
    mensagem.clear();
    tempo.clear();
    auto util = CoUtil();
    dm.adodts_NFEStatus.Close();
    dm.adodts_NFEStatus.Open();
    CarregaParametrosNFe(dm, filial);
    const db::Dataset &p = dm.adodts_NFEParametros;
    if (campo(p, "NFE_COD_DIV").trimmed().isEmpty()) {
        MensagemSistema(QStringLiteral("Filial não cadastrada para emissão de NFe"),
                        QStringLiteral("I"));
        return;
    }
    const QString uf = campo(p, "UF_EMISSAO").trimmed();
    const QString pasta = campo(p, "PATHXML_STATUS_SERVICO").trimmed();
    const QString arquivo = pasta + QStringLiteral("RETSTATUSSERVICO.xml");
    const int ambiente = campo(dm.adodts_NFEStatus, "AMBIENTE").trimmed().toInt();
    const QString autorizador = RetornaAutorizadorUF(dm, uf, QStringLiteral("S"));

    QString texto, resposta, erro;
    int codigo = 0;
    const QString certificado = campo(p, "PATH_CERTIFICADO_DIGITAL").trimmed();
    ExecutaServicoNFe([&] {
        codigo =
            util->ConsultarStatusServico(autorizador, uf, ambiente, certificado,
                                         QStringLiteral("4.00"), texto, resposta, erro, 0, 0, 0);
    });
    const bool svc =
        autorizador == QLatin1String("SVC-RS") || autorizador == QLatin1String("SVC-AN");
    // The emission type, its justification, the answer file and the mode stay as they were.
    if (!svc && desfecho(codigo) == DesfechoStatus::Ilegivel)
        throw Error(QStringLiteral("O retorno da consulta de status do SEFAZ não pôde ser lido; "
                                   "o modo de emissão não foi alterado. Código ") +
                    QString::number(codigo) + QStringLiteral(": ") + erro);
    valores.JustificativaContingenciaNFe.clear();

    if (svc) {
        valores.TipoEmissaoNFe = autorizador == QLatin1String("SVC-RS") ? 7 : 6;
        if (!pastaExiste(pasta))
            return;
        QString estado;
        try {
            gravaArquivo(arquivo, resposta.toUtf8());
            const TXMLRetConsStatServ ret = carregaResposta(dm, arquivo);
            dataHora = ret.dhRecbto();
            mensagem = ret.xMotivo();
            tempo = QStringLiteral("1");
            if (codigo == 107)
                estado = QStringLiteral("SVC - Normal");
            else if (codigo == 113)
                estado = QStringLiteral("SVC em processo de desativação - Inoperante");
            else if (codigo == 114)
                estado = QStringLiteral("SVC - Desabilitado");
        } catch (const std::exception &e) {
            MensagemSistema(QStringLiteral("Erro ao consumir WS do SVC!\r\rMsg. Orig.: ") +
                                errorMessage(e),
                            QStringLiteral("I"));
            estado.clear();
        }
        retorno = estado;
        return;
    }

    if (codigo <= 107) {
        valores.TipoEmissaoNFe = 1;
        if (!pastaExiste(pasta))
            return;
        gravaArquivo(arquivo, resposta.toUtf8());
        const TXMLRetConsStatServ ret = carregaResposta(dm, arquivo);
        dataHora = ret.dhRecbto();
        mensagem = ret.xMotivo();
        try {
            tempo = QString::number(ret.tMed());
        } catch (const ConversionError &) {
            tempo = QStringLiteral("1");
        }
        retorno.clear();
        return;
    }

    const QString falha =
        QStringLiteral("Erro na chamada do WS de consulta de status ...\r\r") + erro;
    if (!pastaExiste(pasta))
        return;
    valores.TipoEmissaoNFe = 2;
    valores.JustificativaContingenciaNFe = erro;
    dataHora = RelogioStatusNFe(dm.adoconn(), uf).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    mensagem = RetornaMensagemFalhaWS(codigo);
    tempo = QStringLiteral("0");
    gravaArquivo(arquivo, respostaManual(dm, ambiente, codigo, erro, uf));
    retorno = falha;
}

} // namespace tarvo::nfe
