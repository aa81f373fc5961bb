// The MDF-e service operations of ServicosMDFe: status, sending, closing, cancellation and the
// situation query.

#include "nfe/mdfe_servicos.h"
#include "nfe/mdfe_servicos_internos.h"

#include "framework/core/dates.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/row_set.h"
#include "framework/db/server_clock.h"
#include "framework/xml/xml_loader.h"
#include "framework/db/named_lock.h"
#include "nfe/mdfe_pastas.h"
#include "nfe/mdfe_routines.h"
#include "nfe/mdfe_util.h"
#include "nfe/nfe_generation_context.h"
#include "nfe/nfe_session.h"
#include "nfe/nfe_step_lock.h"
#include "nfe/nfe_text_writer.h"
#include "nfe/ret_cons_stat_serv.h"
#include "nfe/tdm_nfe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tarvo::nfe {

namespace {

using mdfe_interno::campo;
using mdfe_interno::nulo;
using mdfe_interno::nuloDataHora;

const QString kAutorizador = QStringLiteral("RS");
const QString kVersao = QStringLiteral("3.00");
const QString kPrefixoPendenteEnvio = QStringLiteral("MDFEPENDE_");
// A pending file whose MDF-e got a final answer is kept under this name, out of the next sends.
const QString kPrefixoRespondido = QStringLiteral("MDFERESP_");
const QString kFormatoBR = QStringLiteral("dd/MM/yyyy hh:mm:ss");

QString mensagemPastas()
{
    return QStringLiteral("Problemas com configuração dos diretórios da filial padrão. "
                          "Verifique os parâmetros da filial!");
}

void gravaTexto(const QString &path, const QString &texto) { GravaArquivoMDFe(path, texto.toUtf8()); }

QVariant dataHora(const QString &texto)
{
    const QDateTime d = DataHoraRetornoMDFe(texto);
    return d.isValid() ? QVariant(d) : nuloDataHora();
}

void reabreStatus(TdmNFe &dm)
{
    dm.adodts_NFEStatus.Close();
    dm.adodts_NFEStatus.Open();
}

// A situation answer that means the authority holds the MDF-e.
bool autoridadeConhece(int codigo) { return codigo == 100 || codigo == 101 || codigo == 132; }

} // namespace

bool ServicosMDFe::certificado(MDFe_Util_Interface &util, QString &cert, const QString &acao)
{
    cert = parametro("PATH_CERTIFICADO_DIGITAL");
    QString mensagem, s2, s3, s4, s5, s6, s7;
    int codigo = 0;
    util.LocalizaCertificado(cert, mensagem, s2, s3, s4, s5, s6, s7, codigo);
    if (codigo >= 6001 && codigo <= 6003)
        return true;
    MensagemSistema(QStringLiteral("Erro ao procurar certificado digital! Não é possível "
                                   "prosseguir com ") +
                        acao + QStringLiteral("! Msg.Original: ") + mensagem.trimmed(),
                    QStringLiteral("E"));
    return false;
}

// --- Status.

StatusMDFe ServicosMDFe::ConsultaStatusServicoMDFe(int filial)
{
    StatusMDFe out;
    reabreStatus(dm_);
    CarregaParametrosNFe(dm_, filial);
    if (parametro("NFE_COD_DIV").isEmpty()) {
        out.erro = QStringLiteral("Filial não cadastrada para emissão de NFe/MDFe");
        MensagemSistema(out.erro, QStringLiteral("I"));
        return out;
    }
    std::unique_ptr<MDFe_Util_Interface> util = CoMDFeUtil();
    QString s1, resposta, motivo, s4, s5, s6;
    int codigo = 0;
    util->ConsultaStatusServico(kAutorizador, parametro("UF_EMISSAO"), ambiente(),
                                parametro("PATH_CERTIFICADO_DIGITAL"), kVersao, s1, resposta,
                                motivo, s4, s5, s6, QString(), QString(), QString(), codigo);
    const QString folder = parametro("PATHXML_STATUS_SERVICO");
    const QString arquivo = CaminhoMDFe(folder, QStringLiteral("RETSTATUSSERVICOMDFE.xml"));
    if (codigo > 0 && codigo <= 107) {
        if (!PastaMDFeExiste(folder)) {
            MensagemSistema(mensagemPastas(), QStringLiteral("E"));
            return out;
        }
        gravaTexto(arquivo, resposta);
        dm_.XMLStatusServico = xml::loadXml(resposta.toUtf8());
        const TXMLRetConsStatServMDFeType ret = GetRetConsStatServMDFeBinding(dm_.XMLStatusServico);
        out.dhRecbto = ret.dhRecbto();
        out.motivo = ret.xMotivo();
        out.tMed = QString::number(ret.tMed());
        valores_.TipoEmissaoMDFe = 1;
        valores_.JustificativaContingenciaMDFe.clear();
        valores_.DataHoraContingenciaMDFe = QDateTime();
        return out;
    }
    out.erro = QStringLiteral("Erro na chamada do WS de consulta de status ...\r\r") + motivo;
    if (!PastaMDFeExiste(folder)) {
        // The failure is still reported: without it the window would show the service as normal.
        MensagemSistema(mensagemPastas(), QStringLiteral("E"));
        return out;
    }
    const QDateTime agora = db::DataHoraFiscal(dm_.adoconn(), parametro("UF_EMISSAO"));
    valores_.TipoEmissaoMDFe = 2;
    valores_.JustificativaContingenciaMDFe = motivo;
    valores_.DataHoraContingenciaMDFe = agora;
    out.dhRecbto = agora.toString(kFormatoBR);
    out.motivo = DescricaoFalhaWSMDFe(codigo);
    out.tMed = QStringLiteral("0");
    TextoNFe t;
    t.bruto(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>"))
        .abre("retConsStatServMDFe",
              {{"xmlns", QLatin1String(kNamespaceMDFe)}, {"versao", kVersao}})
        .elemento("tpAmb", QString::number(ambiente()))
        .elemento("cStat", QString::number(codigo))
        .elemento("xMotivo", RetiraAcentosNFe(dm_, motivo))
        .elemento("xUF", parametro("UF_EMISSAO"))
        .elemento("dhRecbto", out.dhRecbto)
        .elemento("tMed", QStringLiteral("1"))
        .fecha("retConsStatServMDFe");
    gravaTexto(arquivo, t.texto());
    return out;
}

void ServicosMDFe::VerificaStatusMDFe(int filial)
{
    reabreStatus(dm_);
    if (filial <= 0)
        filial = campo(dm_.adodts_NFEStatus, "COD_DIV_PADRAO").toInt();
    const StatusMDFe s = ConsultaStatusServicoMDFe(filial);
    valores_.DataHoraStatusMDFe = s.dhRecbto;
    valores_.MotivoStatusMDFe = s.motivo;
    valores_.TempoMedioStatusMDFe = s.tMed;
    valores_.ErroStatusMDFe = s.erro;
    RotulosStatusMDFe r;
    const QString normal = QStringLiteral("Status de Operação MDFe :") + QString(10, u' ') +
                           QStringLiteral("\r") + QString(11, u' ') + QStringLiteral("Normal");
    if (s.erro.isEmpty()) {
        r.ultimaExecucao = QStringLiteral("Última Exec/Tempo Resp(seg) : \r   ") + s.dhRecbto +
                           QStringLiteral("    /  ") + s.tMed;
        r.mensagem = QStringLiteral("       Mensagem : \r") + s.motivo;
        r.status = normal;
        dm_.GravaTipoOperacaoMDFe(QStringLiteral("1"));
    } else if (ConfirmacaoSistema(QStringLiteral("Não foi possível estabelecer conexão com o "
                                                 "SEFAZ. \r\rMsg Org:") +
                                      s.erro +
                                      QStringLiteral("\r\rDeseja entrar em modo de contingência?"),
                                  QStringLiteral("N"))) {
        r.contingencia = true;
        r.status = QStringLiteral("Status de Operação MDFe :") + QString(10, u' ') +
                   QStringLiteral("\r") + QString(6, u' ') + QStringLiteral("CONTINGÊNCIA");
        r.ultimaExecucao = QStringLiteral("Última Exec/Tempo Resp(seg) : \r   ") +
                           DataParaSQL(s.dhRecbto.left(10)).value_or(QString()) + QLatin1Char('T') +
                           s.dhRecbto.mid(11, 8) + QStringLiteral("    /  ") + s.tMed;
        r.mensagem = QStringLiteral("Motivo Contingência : \r") + s.motivo;
        dm_.GravaTipoOperacaoMDFe(QStringLiteral("2"));
    } else {
        // The emission type stays 2: the status query alone decides it.
        r.ultimaExecucao = QStringLiteral("Última Exec/Tempo Resp(seg) : \r   ");
        r.mensagem = QStringLiteral("       Mensagem : \r");
        r.status = normal;
        dm_.GravaTipoOperacaoMDFe(QStringLiteral("1"));
    }
    reabreStatus(dm_);
    if (AoMostrarStatus)
        AoMostrarStatus(r);
}

// --- The registration run.

bool ServicosMDFe::RegistraMDFes(int empresa, int filial)
{
    // One workstation at a time works on the branch's manifests and folder.
    const std::unique_ptr<db::NamedLock> trava = TravaEtapaNFe(dm_.adoconn(), empresa, filial);
    painel_.Situacao(QStringLiteral("Aguarde, consultado status SEFAZ..."));
    CarregaParametrosNFe(dm_, filial);
    VerificaStatusMDFe(filial);
    const bool normal = campo(dm_.adodts_NFEStatus, "TIPO_OPERACAO_MDFE") == QLatin1String("1");
    if (!normal)
        MensagemSistema(QStringLiteral("Emissão de MDFe está em MODO CONTINGÊNCIA, os MDFes não "
                                       "serão enviados ao SEFAZ! Após retornar para o modo normal "
                                       "favor reenviar o(s) MDFe(s) pendente(s)!"),
                        QStringLiteral("I"));
    CarregaParametrosNFe(dm_, filial);
    GeraXMLMDFe(empresa, filial);
    if (normal) {
        EnviaMDFe();
        painel_.Aguarda(15000);
    }
    painel_.Situacao(QStringLiteral("Concluído!"));
    return normal;
}

// --- Sending.

void ServicosMDFe::gravaRetornoEnvio(const QString &chave, int codigo, const QString &motivo,
                                     const QString &protocolo, const QString &quando)
{
    const bool autorizado = codigo == 100;
    // An answer never overwrites an MDF-e that already holds a final one.
    dm_.adoconn().exec(
        QStringLiteral("UPDATE LG_ROMANEIO SET MDFE_STATUS_RET = ?, MDFE_MOTIVO_RET = ?,"
                       " MDFE_PROTOCOLO = ?, MDFE_DATA_PROTOCOLO = ?, MDFE_USUARIO_REGISTRO = ?,"
                       " MDFE_DAMDFE_IMPRESSO = ?"
                       " WHERE MDFE_CHAVEACESSO = ? AND MDFE_SITUACAO NOT IN (6, 7, 8, 9, 11)"),
        {QString::number(codigo), motivo.left(255), autorizado ? QVariant(protocolo) : nulo(),
         autorizado ? dataHora(quando) : nuloDataHora(),
         autorizado ? QVariant(usuario()) : nulo(),
         autorizado ? QVariant(QStringLiteral("N")) : nulo(), chave});
}

bool ServicosMDFe::enviaArquivo(MDFe_Util_Interface &util, const QString &cert,
                                const QString &arquivo)
{
    const QString nome = QFileInfo(arquivo).fileName();
    const QString chave = nome.mid(kPrefixoPendenteEnvio.size(), 44);
    QFile file(arquivo);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Não foi possível ler o arquivo ") +
                    QDir::toNativeSeparators(arquivo) + QStringLiteral(": ") + file.errorString());
    // The component takes the document one character per byte.
    const QString documento = QString::fromLatin1(file.readAll());
    file.close();
    QString s1, s2, motivo, s5, protocolo, dhProtocolo, processado, ultima;
    int codigo = 0;
    util.Envia(kAutorizador, documento, cert, kVersao, s1, s2, codigo, motivo, s5, protocolo,
               dhProtocolo, processado, QString(), QString(), QString(), ultima);

    const int atual =
        dm_.adoconn()
            .scalar(QStringLiteral("SELECT MDFE_SITUACAO FROM LG_ROMANEIO"
                                   " WHERE MDFE_CHAVEACESSO = ?"),
                    {chave})
            .toInt();
    const bool respondido = atual == 6 || atual == 7 || atual == 8 || atual == 9 || atual == 11;
    bool rejeitado = codigo >= 110 && codigo <= 5100;
    if (codigo == 204 && !respondido) {
        // A duplicate: the authority may hold this very key from an earlier sending.
        int situacao = 0;
        QString motivoSituacao;
        ConsultaSituacaoMDFe(chave, situacao, motivoSituacao);
        if (autoridadeConhece(situacao)) {
            rejeitado = false;
            motivo += QStringLiteral(" - ") + motivoSituacao;
        }
    }
    try {
        if (!respondido && (codigo != 204 || rejeitado))
            gravaRetornoEnvio(chave, codigo, motivo, protocolo, dhProtocolo);
    } catch (const Error &e) {
        MensagemSistema(QStringLiteral("Erro ao atualizar dados de retorno do MDFe! Msg.Original: ") +
                            e.message(),
                        QStringLiteral("E"));
        return false;
    }
    int situacao = -1;
    if (codigo == 100)
        situacao = 6;
    else if (codigo == 105)
        situacao = 5;
    else if (rejeitado)
        situacao = 10;
    if (situacao >= 0 && !respondido)
        dm_.adoconn().exec(QStringLiteral("UPDATE LG_ROMANEIO SET MDFE_SITUACAO = ?"
                                          " WHERE MDFE_CHAVEACESSO = ?"
                                          " AND MDFE_SITUACAO NOT IN (6, 7, 8, 9, 11)"),
                           {situacao, chave});
    if (codigo == 100 && !respondido)
        gravaTexto(CaminhoMDFe(parametro("PATHXML_MDFEDISTRIBUICAO"),
                             QStringLiteral("procMDFe_") + chave + QStringLiteral(".xml")),
                     processado);
    // After a final answer (or for an MDF-e that already had one) the file leaves the queue.
    if (respondido || codigo == 100 || rejeitado || (codigo == 204 && !rejeitado)) {
        const QString destino = QFileInfo(arquivo).absoluteDir().filePath(
            kPrefixoRespondido + chave + QStringLiteral(".xml"));
        QFile::remove(destino);
        QFile::rename(arquivo, destino);
    }
    AtualizaResultadoMDFe(chave, respondido ? QStringLiteral("MDFe já respondido pelo SEFAZ: ") +
                                                  motivo
                                            : motivo);
    return true;
}

bool ServicosMDFe::EnviaMDFe()
{
    std::unique_ptr<MDFe_Util_Interface> util = CoMDFeUtil();
    QString cert;
    if (!certificado(*util, cert, QStringLiteral("o envio dos MDFes")))
        return false;
    painel_.Situacao(QStringLiteral("3/4 - Assinando, validando e enviando XML para o SEFAZ..."));
    painel_.Progresso(0, 0);
    const QDir dir(PastaMDFe(parametro("PATHXML_MDFE")));
    const QStringList nomes =
        dir.entryList({kPrefixoPendenteEnvio + QStringLiteral("*.*")}, QDir::Files, QDir::Name);
    for (int i = 0; i < nomes.size(); ++i) {
        if (nomes.at(i).trimmed().isEmpty())
            continue;
        try {
            if (!enviaArquivo(*util, cert, dir.filePath(nomes.at(i))))
                return false;
        } catch (const std::exception &e) {
            const QString texto = QStringLiteral("Erro ao enviar o MDFe do arquivo ") +
                                  nomes.at(i) + QStringLiteral("! Msg.Original: ") +
                                  QString::fromUtf8(e.what());
            AtualizaResultadoMDFe(nomes.at(i).mid(kPrefixoPendenteEnvio.size(), 44), texto);
            MensagemSistema(texto, QStringLiteral("E"));
            return false;
        }
        painel_.Progresso(i + 1, int(nomes.size()));
    }
    return true;
}

// --- Closing.

bool ServicosMDFe::encerraUm(MDFe_Util_Interface &util, const QString &cert, const LinhaMDFe &f)
{
    const QString chave = f.V("MDFE_CHAVEACESSO");
    const QDateTime agora = db::DataHoraFiscal(dm_.adoconn(), f.V("UF"));
    QString s1, s2, motivo, protocolo, dhRegistro, processado;
    int codigo = 0;
    util.Encerramento(kAutorizador, ambiente(), cert, kVersao, s1, s2, codigo, motivo, chave,
                      f.V("MDFE_PROTOCOLO"), agora.date().toString(QStringLiteral("yyyy-MM-dd")),
                      f.V("UF_COD_IBGE"), f.V("CID_COD_IBGE"), DataHoraFusoNFe(agora, f.V("UF")),
                      protocolo, dhRegistro, QString(), QString(), QString(), processado);
    const bool encerrado = codigo == 135;
    try {
        dm_.adoconn().exec(
            QStringLiteral("UPDATE LG_ROMANEIO SET MDFE_PROTOCOLO_ENCERRAMENTO = ?,"
                           " MDFE_DATA_ENCERRAMENTO = ?, MDFE_USUARIO_ENCERRAMENTO = ?,"
                           " MDFE_RETORNO_ENCERRAMENTO = ? WHERE MDFE_CHAVEACESSO = ?"),
            {encerrado ? QVariant(protocolo) : nulo(),
             encerrado ? dataHora(dhRegistro) : nuloDataHora(),
             encerrado ? QVariant(usuario()) : nulo(), motivo.trimmed().left(255), chave});
    } catch (const Error &e) {
        MensagemSistema(
            QStringLiteral("Erro ao atualizar dados com o encerramento do MDFe! Msg.Original: ") +
                e.message(),
            QStringLiteral("E"));
        return false;
    }
    const int situacao = encerrado ? 8 : (codigo >= 203 && codigo <= 637 ? 9 : -1);
    try {
        if (situacao > 0)
            dm_.adoconn().exec(QStringLiteral("UPDATE LG_ROMANEIO SET MDFE_SITUACAO = ?"
                                              " WHERE MDFE_CHAVEACESSO = ?"),
                               {situacao, chave});
    } catch (const Error &e) {
        MensagemSistema(QStringLiteral("Erro ao atualizar dados com a situação de encerramento do "
                                       "MDFe! Msg.Original: ") +
                            e.message(),
                        QStringLiteral("E"));
        return false;
    }
    if (encerrado)
        gravaTexto(CaminhoMDFe(parametro("PATHXML_MDFEENCERRADOS"),
                             QStringLiteral("procEventoMDFe_") + chave + QStringLiteral(".xml")),
                     processado);
    AtualizaResultadoEncerramentoMDFe(chave, motivo);
    return true;
}

void ServicosMDFe::EncerraMDFe(int empresa, int filial)
{
    reabreStatus(dm_);
    std::unique_ptr<MDFe_Util_Interface> util = CoMDFeUtil();
    QString cert;
    if (!certificado(*util, cert, QStringLiteral("o encerramento")))
        return;
    const db::RowSet lista =
        PRC_NFE_CONSROMPARAMDFE(dm_.adoconn(), empresa, filial, QStringLiteral("(7)"));
    painel_.Progresso(0, int(lista.size()));
    for (qsizetype i = 0; i < lista.size(); ++i) {
        if (!encerraUm(*util, cert, LinhaMDFe(lista, i)))
            return;
        painel_.Progresso(int(i + 1), int(lista.size()));
    }
}

// --- Cancellation.

QString ServicosMDFe::CancelaMDFe(const QString &chave, const QString &protocolo,
                                  const QString &justificativa, const QString &uf)
{
    reabreStatus(dm_);
    std::unique_ptr<MDFe_Util_Interface> util = CoMDFeUtil();
    QString cert;
    if (!certificado(*util, cert, QStringLiteral("o cancelamento")))
        return {};
    const QString evento = DataHoraFusoNFe(db::DataHoraFiscal(dm_.adoconn(), uf), uf);
    QString pedido, resposta, motivo, protEvento, dhRegistro, processado;
    int codigo = 0;
    util->Cancelamento(kAutorizador, ambiente(), cert, kVersao, pedido, resposta, codigo, motivo,
                       chave, protocolo, justificativa, evento, protEvento, dhRegistro, QString(),
                       QString(), QString(), processado);
    const bool cancelado = codigo == 135;
    try {
        dm_.adoconn().exec(
            QStringLiteral("UPDATE LG_ROMANEIO SET MDFE_USUARIO_CANCEL = ?,"
                           " MDFE_DATAHORA_PROTOCOLO_CANCEL = ?, MDFE_PROTOCOLO_CANCEL = ?,"
                           " MDFE_JUSTIFICATIVA_CANCEL = ?, MDFE_RETORNO_CANCEL = ?"
                           " WHERE MDFE_CHAVEACESSO = ?"),
            {cancelado ? QVariant(usuario()) : nulo(),
             cancelado ? dataHora(dhRegistro) : nuloDataHora(),
             cancelado ? QVariant(protEvento) : nulo(),
             cancelado ? QVariant(justificativa.left(255)) : nulo(), motivo.trimmed().left(255),
             chave});
    } catch (const Error &e) {
        MensagemSistema(
            QStringLiteral("Erro ao atualizar dados com o cancelamento do MDFe! Msg.Original: ") +
                e.message(),
            QStringLiteral("E"));
        return {};
    }
    const QString pastaCanc = parametro("PATHXML_MDFECANCELADOS");
    gravaTexto(CaminhoMDFe(pastaCanc, QStringLiteral("DADOS_CANCELAMENTO\\DADOSMSGCANCMDFe_") + chave +
                                        QStringLiteral(".xml")),
                 pedido);
    gravaTexto(CaminhoMDFe(pastaCanc, QStringLiteral("RETCANCMDFe_") + chave + QStringLiteral(".xml")),
                 resposta);
    if (cancelado) {
        try {
            dm_.adoconn().exec(QStringLiteral("UPDATE LG_ROMANEIO SET MDFE_SITUACAO = 11"
                                              " WHERE MDFE_CHAVEACESSO = ?"),
                               {chave});
        } catch (const Error &e) {
            MensagemSistema(QStringLiteral("Erro ao atualizar dados com a situação de "
                                           "cancelamento do MDFe! Msg.Original: ") +
                                e.message(),
                            QStringLiteral("E"));
            return {};
        }
        gravaTexto(CaminhoMDFe(pastaCanc,
                             QStringLiteral("DISTRIB_DISTRIB_PROCEVENTOMDFe\\procEventoCancelMDFe_") +
                                 chave + QStringLiteral(".xml")),
                     processado);
        painel_.AdicionaLog(QStringLiteral("MDFe cancelado com sucesso : ") + motivo, Qt::darkGreen);
        painel_.AdicionaLog(QStringLiteral("Justificativa : ") + justificativa);
    } else if (codigo >= 108 && codigo <= 136) {
        painel_.AdicionaLog(QStringLiteral("Resultado do cancelamento : ") + motivo, Qt::blue);
    } else if (codigo >= 203 && codigo <= 637) {
        painel_.AdicionaLog(QStringLiteral("REJEIÇÃO no cancelamento : ") + motivo, Qt::red);
    } else {
        painel_.AdicionaLog(QStringLiteral("ERRO no cancelamento : ") + motivo, Qt::red);
    }
    return QString::number(codigo);
}

// --- Situation.

void ServicosMDFe::ConsultaSituacaoMDFe(const QString &chave, int &codigo, QString &motivo)
{
    motivo.clear();
    reabreStatus(dm_);
    std::unique_ptr<MDFe_Util_Interface> util = CoMDFeUtil();
    QString cert;
    if (!certificado(*util, cert, QStringLiteral("a consulta")))
        return;
    QString s1, s2;
    util->ConsultaSituacao(kAutorizador, ambiente(), cert, kVersao, s1, s2, motivo, chave,
                           QString(), QString(), QString(), codigo);
}

} // namespace tarvo::nfe
