#include "nfe/nfe_cancellation.h"

#include "framework/app/lookup_lists.h"
#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/xml/xml_loader.h"
#include "nfe/nfe_file_steps.h"
#include "nfe/nfe_status_service.h"
#include "nfe/nfe_util_2g.h"
#include "nfe/nfe_velnora.h"
#include "nfe/nfe_xml_document.h"
#include "nfe/ret_evento_nfe.h"
#include "nfe/tdm_nfe.h"
#include "nfe/xml_ret_env_evento.h"

#include <QDir>
#include <QFileInfo>

#include <libxml/tree.h>

#include <memory>
#include <optional>

namespace tarvo::nfe {

namespace {

const QString kVersao = QStringLiteral("4.00");
const QString kPastaDadosCancelamento = QStringLiteral("DADOS CANCELAMENTO/");
// One spelling for the folder, whether the file is written or handed to the portal.
const QString kPastaProcEvento = QStringLiteral("DISTRIB_PROCEVENTONFE/");

QString campo(const db::Dataset &d, const char *column)
{
    if (!d.Active() || d.IsEmpty())
        return QString();
    const db::Field *f = d.FindField(QLatin1String(column));
    return f ? f->AsString() : QString();
}

QString pastaCancelamento(const TdmNFe &dm)
{
    return NormalizaPastaNFe(campo(dm.adodts_NFEParametros, "PATHXML_CANCELAMENTO"));
}

// An unset folder never sends the files to the program's own folder.
void exigePasta(const QString &pasta)
{
    if (pasta.isEmpty())
        throw Error(QStringLiteral("A pasta dos arquivos de cancelamento (PATHXML_CANCELAMENTO) "
                                   "não foi parametrizada para a filial."));
}

bool sucessoCancelamento(int cStat)
{
    return cStat == 101 || cStat == 135 || cStat == 151 || cStat == 155;
}

// What the cancellation reads of the authoriser's answer (retEnvEvento): the infEvento of the
// retEvento that answers this key's cancellation, or the batch's own outcome when the batch was
// refused as a whole.
struct RetornoEvento {
    int cStat = 0;
    QString xMotivo;
    QString protocolo; // nProt cut to the column's 15 characters
    QDateTime dataProtocolo;
};

const char *const kEventoCancelamento = "110111";

// The retEvento that answers the cancellation of `chave`; never one about another key or event.
xmlNode *retEventoDaChave(const QList<xmlNode *> &eventos, const QString &chave)
{
    return RetEventoDoEvento(eventos, {chave, QLatin1String(kEventoCancelamento)},
                             sucessoCancelamento);
}

// The answer as read into the data module's XMLRetEnvEvento, or the reason it cannot be.
std::optional<RetornoEvento> leRetornoEvento(TdmNFe &dm, const QString &resposta,
                                             const QString &chave, QString &problema)
{
    try {
        dm.XMLRetEnvEvento = xml::loadXml(resposta.toUtf8());
    } catch (const xml::XmlLoadError &e) {
        problema = e.message();
        return std::nullopt;
    }
    const xml::Node raiz = dm.XMLRetEnvEvento.rootNode();
    if (raiz.localName() != QLatin1String("retEnvEvento") ||
        raiz.namespaceUri() != QLatin1String(kNamespaceNFe)) {
        problema = QStringLiteral("o retorno não traz o resultado do evento");
        return std::nullopt;
    }
    const QList<xmlNode *> eventos = RetEventosDaResposta(raiz.handle());

    RetornoEvento r;
    if (eventos.isEmpty()) {
        // The batch was refused before any event was looked at (215 schema, 297 signature…):
        // its code and reason are the outcome. A processed batch always answers its events.
        const TXMLRetEnvEventoType lote = GetRetEnvEventoBinding(dm.XMLRetEnvEvento);
        bool ok = false;
        r.cStat = TextoFilhoXml(raiz.handle(), "cStat").trimmed().toInt(&ok);
        if (!ok || r.cStat == 128 || sucessoCancelamento(r.cStat)) {
            problema = QStringLiteral("o retorno não traz o resultado do evento");
            return std::nullopt;
        }
        r.xMotivo = lote.xMotivo();
        return r;
    }
    xmlNode *retEvento = retEventoDaChave(eventos, chave);
    if (!retEvento) {
        problema = QStringLiteral("o retorno não traz o resultado do cancelamento desta NF-e");
        return std::nullopt;
    }
    const TXMLInfEventoType infEvento =
        TXMLRetEventoType(retEvento, &TXMLRetEventoType::nodeType).infEvento();
    try {
        r.cStat = infEvento.cStat();
    } catch (const ConversionError &) {
        problema = QStringLiteral("cStat do evento inválido");
        return std::nullopt;
    }
    r.xMotivo = infEvento.xMotivo();
    r.protocolo = infEvento.nProt().left(15).trimmed();
    const QString dh = infEvento.dhRegEvento().trimmed();
    r.dataProtocolo = QDateTime::fromString(dh.left(10) + QLatin1Char(' ') + dh.mid(11, 8),
                                            QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return r;
}

void procuraProcEventos(xmlNode *no, QList<xmlNode *> &achados)
{
    for (xmlNode *n = no; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        if (xmlStrEqual(n->name, BAD_CAST "procEventoNFe"))
            achados << n;
        else
            procuraProcEventos(n->children, achados);
    }
}

// The processed cancellation event of a situation answer, with its namespace declared on it so
// that it stands alone; the first processed event when none is a cancellation. Throws Error when
// the answer holds none.
QByteArray extraiProcEvento(const QString &resposta)
{
    const DocumentoXml doc = DocumentoXml::le(resposta.toUtf8());
    if (!doc.valido())
        throw Error(QStringLiteral("Retorno da consulta da situação da NFe inválido: ") +
                    doc.erro());
    QList<xmlNode *> eventos;
    procuraProcEventos(doc.raiz(), eventos);
    if (eventos.isEmpty())
        throw Error(QStringLiteral(
            "O retorno da consulta da situação da NFe não traz o evento de cancelamento."));
    xmlNode *escolhido = eventos.first();
    for (xmlNode *e : eventos) {
        if (TextoFilhoXml(e, "tpEvento").trimmed() == QLatin1String("110111")) {
            escolhido = e;
            break;
        }
    }
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> copia(xmlNewDoc(BAD_CAST "1.0"), &xmlFreeDoc);
    // Copied out of its tree, the element gets the declarations of the namespaces it inherited.
    xmlNode *no = xmlDocCopyNode(escolhido, copia.get(), 1);
    if (!no)
        throw Error(QStringLiteral("Não foi possível copiar o evento processado."));
    xmlDocSetRootElement(copia.get(), no);
    return SerializaElementoXml(no);
}

void gravaTexto(const QString &pastaBase, const QString &caminho, const QString &texto)
{
    exigePasta(pastaBase);
    const QString pasta = QFileInfo(caminho).absolutePath();
    if (!QDir().mkpath(pasta))
        throw Error(QStringLiteral("Não foi possível criar a pasta ") + pasta);
    GravaArquivoNFe(caminho, texto.toUtf8());
}

QString dataPortal(const QDateTime &quando)
{
    return quando.isValid() ? quando.date().toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

void exigeDireitoCancelamento(TdmNFe &dm, const QString &filial)
{
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    const int empresa = db::currentCompany();
    db::Database &db = dm.adoconn();
    app::exigeDireitoRotina(db, empresa, usuario.userCode, QStringLiteral("Nota Fiscal"),
                            QStringLiteral("Cancela NF"), app::Direito::Excluir);
    bool ok = false;
    const int codigo = filial.trimmed().toInt(&ok);
    bool daEmpresa = false;
    if (ok) {
        const app::LookupItems filiais = app::ComboFiliais(
            db, app::lookupScope(db, empresa, usuario.userCode), /*addAll=*/false);
        for (const app::LookupItem &i : filiais)
            daEmpresa = daEmpresa || (!i.code.isNull() && i.code.toInt() == codigo);
    }
    if (!daEmpresa)
        throw Error(QStringLiteral("Filial ") + filial.trimmed() +
                    QStringLiteral(" não pertence à empresa ou não está liberada ao usuário."));
}

} // namespace

bool ValidaDadosCancelamento(const QString &certificado, const QString &uf,
                             const QString &justificativa, const QString &protocolo,
                             bool *focoJustificativa)
{
    if (focoJustificativa)
        *focoJustificativa = false;
    QString mensagem;
    if (certificado.trimmed().isEmpty())
        mensagem = QStringLiteral("Não foi informado o certificado digital. Favor verificar se o "
                                  "mesmo encontra-se instalado e parametrizado.");
    else if (uf.trimmed().isEmpty())
        mensagem = QStringLiteral("Não foi informada a UF do emitente. Favor verificar se a mesma "
                                  "encontra-se parametrizada.");
    else if (protocolo.trimmed().isEmpty())
        mensagem = QStringLiteral("NFe sem o registro de seu protocolo na base de dados. Favor "
                                  "consultar NFe em www.nfe.fazenda.gov.br e adicionar o "
                                  "protocolo à NFe manualmente através da rotina de Manipulação "
                                  "de NF no ERP-Morvic.");
    else if (justificativa.trimmed().isEmpty()) {
        mensagem = QStringLiteral("Não foi informada nenhuma justificativa para o cancelamento da "
                                  "NFe. Favor informá-la antes de dar continuidade com o "
                                  "procedimento.");
        if (focoJustificativa)
            *focoJustificativa = true;
    }
    if (mensagem.isEmpty())
        return true;
    MensagemSistema(mensagem, QStringLiteral("E"));
    return false;
}

ResultadoCancelamentoNFe CancelaNFe(TdmNFe &dm, const JanelaCancelamentoNFe &janela,
                                    LogCancelamentoNFe &log, const QString &filial,
                                    const QString &chave, const QString &protocolo,
                                    const QString &justificativa, QString &status)
{
    ResultadoCancelamentoNFe resultado;
    // The window's opening right is not the only guard.
    exigeDireitoCancelamento(dm, filial);

    dm.adodts_NFEStatus.Close();
    dm.adodts_NFEStatus.Open();
    if (campo(dm.adodts_NFEStatus, "TIPO_OPERACAO").trimmed() == QLatin1String("2")) {
        log.AdicionaLinha(QString(92, QLatin1Char('*')), Qt::red);
        log.AdicionaLinha(QStringLiteral("O sistema está em operação no modo de CONTINGÊNCIA. Não "
                                         "será possível realizar cancelamento!"),
                          Qt::red);
        log.AdicionaLinha(QStringLiteral("Para isto, aguarde até que o modo de operação volte a "
                                         "estar Normal.") +
                              QString(25, QLatin1Char(' ')),
                          Qt::red);
        log.AdicionaLinha(QString(92, QLatin1Char('*')), Qt::red);
        status.clear();
        return resultado;
    }

    std::unique_ptr<NFe_Util_2G_Interface> util = CoUtil();
    const db::Dataset &param = dm.adodts_NFEParametros;
    const QString certificado = campo(param, "PATH_CERTIFICADO_DIGITAL").trimmed();
    const QString uf = campo(param, "UF_EMISSAO").trimmed();
    const QString autorizador = RetornaAutorizadorTipoEmissao(dm, janela.tipoEmissao.trimmed(), uf);
    const int ambiente = campo(dm.adodts_NFEStatus, "AMBIENTE").trimmed().toInt();
    // The issuer's wall clock, as every document time; the component adds the state's offset.
    const QString dataHoraEvento =
        db::DataHoraFiscal(dm.adoconn(), uf).toString(QStringLiteral("yyyy-MM-dd  HH:mm:ss"));

    if (!ValidaDadosCancelamento(certificado, uf, justificativa, protocolo,
                                 &resultado.focoJustificativa))
        return resultado;

    QString enviada, resposta, numero, erro, saida1, saida2, saida3;
    ExecutaServicoNFe([&] {
        util->EnviarEventoCancelamento(autorizador, ambiente, certificado, kVersao, enviada,
                                       resposta, numero, erro, chave, protocolo, justificativa,
                                       dataHoraEvento, saida1, saida2, 0, 0, 0, saida3);
    });
    if (resposta.isEmpty()) {
        log.AdicionaLinha(QStringLiteral("Erro na chamada do WS de cancelamento ... : ") +
                              QStringLiteral("\r\r") + erro,
                          Qt::red);
        status.clear();
        return resultado;
    }

    const QString ch = chave.trimmed();
    QString problema;
    const std::optional<RetornoEvento> ret = leRetornoEvento(dm, resposta, ch, problema);
    // The outcome is recorded from the answer in hand, so that a failing file step never hides
    // a cancellation the authority registered.
    if (ret)
        dm.Atualiza(QStringLiteral("adoUpDateNFESituacaoCancel"),
                    {{QStringLiteral("pNFE_STATUS_RET_CANC"), QString::number(ret->cStat)},
                     {QStringLiteral("pNFE_MOTIVO_RET_CANC"), ret->xMotivo.left(255)},
                     {QStringLiteral("pNFE_PROTOCOLO_NFE_CANC"), ret->protocolo},
                     {QStringLiteral("pNFE_DATA_PROTOCOLO_NFE_CANC"),
                      ret->dataProtocolo.isValid() ? QVariant(ret->dataProtocolo)
                                                   : QVariant(QMetaType(QMetaType::QDateTime))},
                     {QStringLiteral("pNFE_JUSTIFIC_CANCEL"), justificativa.trimmed().left(255)},
                     {QStringLiteral("pNFE_CHAVEACESSO"), ch}});
    // The document is cancelled from the authority's word on, before any reversal runs: the
    // tax files and books read this status. 573 (a duplicate event) leaves it as it was.
    if (ret && sucessoCancelamento(ret->cStat))
        dm.Atualiza(QStringLiteral("adoUpDateNFEStatusCancel"),
                    {{QStringLiteral("pNFE_STATUS"), QStringLiteral("1")},
                     {QStringLiteral("pNFE_CHAVEACESSO"), ch}});

    const QString pasta = pastaCancelamento(dm);
    const QString arquivoEnviado = pasta + kPastaDadosCancelamento +
                                   QStringLiteral("DADOSMSGCANC_") + ch + QStringLiteral(".xml");
    const QString arquivoRetorno = pasta + QStringLiteral("RETCANC_") + ch + QStringLiteral(".xml");
    for (const auto &[caminho, texto] :
         {std::pair{arquivoEnviado, enviada}, std::pair{arquivoRetorno, resposta}}) {
        try {
            gravaTexto(pasta, caminho, texto);
        } catch (const std::exception &e) {
            log.AdicionaLinha(QStringLiteral("ERRO ao gravar o arquivo do cancelamento da NFe: ") +
                                  errorMessage(e),
                              Qt::red);
        }
    }
    if (!ret)
        throw Error(QStringLiteral("ERRO ao ler o retorno do cancelamento da NFe ") + ch +
                    QStringLiteral("\nMsg.Original: ") + problema);

    // Only a cancellation the authority took is posted as cancelled.
    if (campo(param, "VELNORA_ATIVA").trimmed() == QLatin1String("S") &&
        sucessoCancelamento(ret->cStat)) {
        try {
            QString prefixo, texto;
            switch (campo(param, "TIPO_ARQ_CANCELAMENTO").trimmed().toInt()) {
            case 0:
                prefixo = kPastaDadosCancelamento + QStringLiteral("DADOSMSGCANC_");
                texto = enviada;
                break;
            case 1:
                prefixo = QStringLiteral("RETCANC_");
                texto = resposta;
                break;
            case 2: {
                prefixo = kPastaProcEvento + QStringLiteral("ProcEventoNFe_");
                QString resultadoDistribuicao;
                GravaDistribuicaoEventoNFe(dm, autorizador, ambiente, certificado, kVersao, ch,
                                           texto, resultadoDistribuicao);
                break;
            }
            default:
                break;
            }
            DocumentoVelnora doc;
            const AcessoVelnora acesso = LeAcessoVelnora(dm.adoconn(), filial.trimmed().toInt());
            doc.url = acesso.url;
            doc.idCliente = acesso.idCliente;
            doc.codDiv = filial.trimmed();
            doc.cnpjEmit =
                dm.adoconn()
                    .scalar(QStringLiteral("SELECT CNPJ FROM TDIVISAO WHERE COD_EMP = ? AND "
                                           "COD_DIV = ?"),
                            {db::currentCompany(), filial.trimmed().toInt()})
                    .toString()
                    .trimmed();
            doc.nf = QString::number(janela.nf);
            doc.chave = janela.chaveAcesso.trimmed();
            doc.serie = janela.serie.trimmed();
            doc.status = QStringLiteral("1");
            // A date that carries a time is posted by its date.
            doc.dtEmissao = dataPortal(janela.dtEmissao);
            doc.dtSaida = dataPortal(janela.dtSaida);
            doc.tipoOper = QStringLiteral("1");
            doc.protocolo = ret->protocolo;
            doc.justificativa = justificativa.trimmed();
            for (int i = 0; i < 14; ++i)
                doc.totais << QString();
            doc.xml = texto;
            doc.arquivo = pasta + prefixo + ch + QStringLiteral(".xml");
            IntegraVelnora(dm, false, doc);
        } catch (const std::exception &e) {
            GravaLogVelnora(dm,
                            QStringLiteral("Falha na chamada da função de integração com o "
                                           "Velnora. Msg Org: ") +
                                errorMessage(e),
                            QString::number(janela.nf), janela.chaveAcesso.trimmed(), QString());
        }
    }

    if (sucessoCancelamento(ret->cStat)) {
        log.AdicionaLinha(QStringLiteral("Cancelamento da NFe executado com sucesso : ") +
                              ret->xMotivo,
                          Qt::blue);
        log.AdicionaLinha(QStringLiteral("NF: ") + QString::number(janela.nf) +
                              QStringLiteral(" Série: ") + janela.serie +
                              QStringLiteral(" Filial: ") + janela.codFilial +
                              QStringLiteral(" - ") + janela.nomeFilial,
                          Qt::blue);
        log.AdicionaLinha(QStringLiteral("Justificativa: ") + janela.justificativa, Qt::blue);
        resultado.limpaPesquisa = true;
    } else {
        log.AdicionaLinha(QString(76, QLatin1Char('*')), Qt::red);
        log.AdicionaLinha(QStringLiteral("ERRO no cancelamento da NFe ") + ret->xMotivo, Qt::red);
        log.AdicionaLinha(QString(76, QLatin1Char('*')), Qt::red);
    }
    status = QString::number(ret->cStat);
    return resultado;
}

void GravaDistribuicaoEventoNFe(TdmNFe &dm, const QString &autorizador, int ambiente,
                                const QString &certificado, const QString &versao,
                                const QString &chave, QString &procEvento, QString &resultado)
{
    procEvento.clear();
    resultado.clear();
    QString saida1, resposta, saida3;
    int situacao = 0;
    try {
        std::unique_ptr<NFe_Util_2G_Interface> util = CoUtil();
        ExecutaServicoNFe([&] {
            situacao = util->ConsultarSituacaoNFe(autorizador, ambiente, certificado, versao,
                                                  saida1, resposta, saida3, chave, 0, 0, 0);
        });
    } catch (const std::exception &e) {
        resultado = errorMessage(e);
        return;
    }
    if (situacao != 101)
        return;
    try {
        const QString texto = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>") +
                              QString::fromUtf8(extraiProcEvento(resposta));
        exigePasta(pastaCancelamento(dm));
        const QString pasta = pastaCancelamento(dm) + kPastaProcEvento;
        if (!QDir().mkpath(pasta))
            throw Error(QStringLiteral("Não foi possível criar a pasta ") + pasta);
        procEvento = texto;
        GravaArquivoNFe(pasta + QStringLiteral("ProcEventoNFe_") + chave.trimmed() +
                            QStringLiteral(".xml"),
                        texto.toUtf8());
        resultado = QStringLiteral("101");
    } catch (const std::exception &e) {
        resultado = errorMessage(e);
    }
}

QString ArquivoCancelamentoNFe(int tipo, const QString &chave)
{
    switch (tipo) {
    case 0:
        return kPastaDadosCancelamento + QStringLiteral("DADOSMSGCANC_") + chave +
               QStringLiteral(".xml");
    case 1:
        return QStringLiteral("RETCANC_") + chave + QStringLiteral(".xml");
    case 2:
        return kPastaProcEvento + QStringLiteral("ProcEventoNFe_") + chave + QStringLiteral(".xml");
    default:
        return QString();
    }
}

} // namespace tarvo::nfe
