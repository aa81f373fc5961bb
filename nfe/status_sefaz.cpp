/*
 * Queries the tax authority's status for NF-e and MDF-e, turns the answer into panel texts and a
 * colour, and records the resulting operation type through the data module. A query fills ultimo_,
 * the panel is rebuilt from it, changed() tells the window, and the type is then stored and
 * NFE_STATUS read again. The NF-e query started by the user also checks the certificate's expiry
 * and starts the counter that later hides the panel. Separately, the window actions form a chain
 * in which each modal window may leave a mark in valores.EtapaNFe that starts the next one.
 */
#include "nfe/status_sefaz.h"

#include "framework/app/usage_log.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "nfe/mdfe_servicos.h"
#include "nfe/mdfe_util.h"
#include "nfe/nfe_certificate.h"
#include "nfe/nfe_status_service.h"
#include "nfe/nfe_util_2g.h"
#include "nfe/tdm_nfe.h"

#include <QSqlQuery>

#include <exception>

namespace tarvo::nfe {

namespace {

QString lit(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// "dd/mm/yyyy hh:mm:ss" → "yyyy-mm-ddThh:mm:ss".
QString isoFromText(const QString &text)
{
    // The parts are cut by fixed position: day at 0, month at 3, year at 6 and time at 11. The
    // text must therefore be zero-padded and free of leading blanks.
    const QString date = text.left(10);
    return date.mid(6, 4) + QLatin1Char('-') + date.mid(3, 2) + QLatin1Char('-') + date.left(2) +
           QLatin1Char('T') + text.mid(11, 8);
}

} // namespace

StatusSefaz::StatusSefaz(TdmNFe &dm, NfeStatusServico *servico) : dm_(dm), servico_(servico) {}

void StatusSefaz::changed()
{
    // The callback is optional; without one the panel's values still change and can be read
    // through Painel().
    if (AoMudarPainel)
        AoMudarPainel();
}

bool StatusSefaz::VerificaArquivosNFe()
{
    if (NFeUtilInstalado())
        return true;
    MensagemSistema(lit("Serviços de NF-e não instalados: não é possível consultar o status do "
                        "SEFAZ."),
                    QStringLiteral("I"));
    return false;
}

bool StatusSefaz::VerificaArquivosMDFe()
{
    // Either means is enough, because actStatusMDFeExecute falls back to the transport when the
    // component is not installed. Passing this check without the component thus guarantees that
    // servico_ is not null.
    if (servico_ || MDFeUtilInstalado())
        return true;
    MensagemSistema(lit("Serviços de MDF-e não instalados: não é possível consultar o status do "
                        "SEFAZ."),
                    QStringLiteral("I"));
    return false;
}

// Closing and opening again fetches the stored row anew, so a mode changed since the last read is
// seen. Returns the default branch and puts the operation type in operacao. With no row the branch
// is 0 and the type empty, which callers handle like any mode other than "3".
int StatusSefaz::reabreStatus(QString &operacao)
{
    db::Dataset &status = dm_.adodts_NFEStatus;
    status.Close();
    status.Open();
    operacao = status.IsEmpty()
                   ? QString()
                   : status.FieldByName(QStringLiteral("TIPO_OPERACAO")).AsString().trimmed();
    return status.IsEmpty() ? 0 : status.FieldByName(QStringLiteral("COD_DIV_PADRAO")).AsInteger();
}

void StatusSefaz::actStatusExecute()
{
    if (!VerificaArquivosNFe())
        return;
    painel_.tamanhoFonte = 10;
    painel_.visivel = true;
    // Starts the countdown of ControlaStatusSEFAZ; a new query during a running count begins it
    // again. The MDF-e query does not touch this counter.
    FContadorStatus = 1;
    painel_.status = lit("Status de Operação NFe :          \r\n   Consultando....");
    painel_.ultimaExecucao = lit("Última Exec/Tempo Resp(seg) : \r\n   Consultando....");
    painel_.mensagem = lit("       Mensagem : \r\n Consultando....");
    // The window is told before the query starts, so the waiting texts can be shown while this
    // thread is busy with the request.
    changed();

    QString operacao;
    const int branch = reabreStatus(operacao);
    // The same query the generation window runs, into the same shared values.
    consultaStatusNFe(branch);
    const QString resultado = ultimo_.resultado.trimmed();
    // In mode "3" the result text names the state of the SVC service and no contingency question
    // is asked. In the other modes a non-empty result means that the query failed, and
    // MostraResultadoStatus deals with it.
    if (operacao != QLatin1String("3")) {
        MostraResultadoStatus(QStringLiteral("NFe"), QStringLiteral("\r\n\r\n"),
                              &StatusSefaz::AtualizaTipoOperacaoNFe);
    } else {
        if (resultado == QLatin1String("SVC - Normal")) {
            painel_.cor = CorStatusSefaz::FonteBarra;
            painel_.status = lit("Status de Operação NFe :          \r\n       SVC - Normal");
        } else if (resultado == QLatin1String("SVC - Desabilitado")) {
            painel_.cor = CorStatusSefaz::Vermelho;
            painel_.status = lit("Status de Operação NFe : \r\n SVC - Desabilitado");
        }
        painel_.ultimaExecucao = lit("Última Exec/Tempo Resp(seg) : \r\n   ") + ultimo_.dataHora +
                                 QStringLiteral("    /  ") + ultimo_.tempoResposta;
        painel_.mensagem = lit("       Mensagem : \r\n") + ultimo_.mensagem;
        changed();
        // The mode stays "3" whatever the answer was; neither SVC state leads back to normal
        // operation here.
        AtualizaTipoOperacaoNFe(QStringLiteral("3"));
    }
    // Runs last, when the panel already shows its final texts, since it may put up a message of
    // its own.
    VerificaValidadeCertificado();
}

// Clears the shared texts first, so that an answer which fills only some of them is not mixed with
// the previous one. The three texts are handed over by reference and filled in place, while the
// result goes through a local before it is stored.
void StatusSefaz::consultaStatusNFe(int filial)
{
    valores.TempoRespostaStatusNFe.clear();
    valores.MensagemStatusNFe.clear();
    valores.DataHoraContingenciaNFe.clear();
    QString retorno;
    ConsultaStatusServicoNFe(dm_, valores, valores.DataHoraContingenciaNFe,
                             valores.MensagemStatusNFe, valores.TempoRespostaStatusNFe, filial,
                             retorno);
    valores.RetornoStatusNFe = retorno;
    // The order is that of the struct's fields: date and time, message, response time, result. The
    // MDF-e query fills ultimo_ in the same order.
    ultimo_ = {valores.DataHoraContingenciaNFe, valores.MensagemStatusNFe,
               valores.TempoRespostaStatusNFe, valores.RetornoStatusNFe};
}

// Does the work of actStatusExecute for a branch given by the caller. It neither checks that the
// services are installed, nor makes the panel visible, nor starts the hiding counter, nor looks at
// the certificate, so a caller that needs these must see to them.
void StatusSefaz::AtualizaPainelStatusNFe(int filial)
{
    dm_.adodts_NFEStatus.Close();
    dm_.adodts_NFEStatus.Open();
    consultaStatusNFe(filial);

    const QString modo =
        dm_.adodts_NFEStatus.IsEmpty()
            ? QString()
            : dm_.adodts_NFEStatus.FieldByName(QStringLiteral("TIPO_OPERACAO")).AsString();
    const QString rotulo = lit("Status de Operação NFe :          \r");
    const QString execucao = lit("Última Exec/Tempo Resp(seg) : \r   ") +
                             valores.DataHoraContingenciaNFe + QStringLiteral("    /  ") +
                             valores.TempoRespostaStatusNFe;
    const QString mensagem = lit("       Mensagem : \r") + valores.MensagemStatusNFe;

    if (modo != QLatin1String("3")) {
        // Outside mode "3" a blank result means that the authority was reached. Any text is the
        // error, quoted in the question.
        if (!valores.RetornoStatusNFe.trimmed().isEmpty()) {
            const bool contingencia = ConfirmacaoSistema(
                lit("Não foi possível estabelecer conexão com o SEFAZ. \r\rMsg Org:") +
                    valores.RetornoStatusNFe + lit("\r\rDeseja entrar em modo de contingência?"),
                QStringLiteral("N"));
            if (contingencia) {
                const QString quando = valores.DataHoraContingenciaNFe.trimmed();
                painel_.cor = CorStatusSefaz::Vermelho;
                painel_.status = rotulo + lit("      CONTINGÊNCIA");
                painel_.ultimaExecucao = lit("Última Exec/Tempo Resp(seg) : \r   ") +
                                         isoFromText(quando) + QStringLiteral("    /  ") +
                                         valores.TempoRespostaStatusNFe;
                painel_.mensagem = lit("Motivo Contingência : \r") + valores.MensagemStatusNFe;
                changed();
                AtualizaTipoOperacaoNFe(QStringLiteral("2"));
                // Leaves before the code for normal mode below. The emission type and
                // justification in valores stay as the query left them, unlike when the user
                // declines.
                return;
            }
            // Declining contingency means normal emission: the documents generated next must
            // not carry the failed query's contingency type and justification.
            valores.TipoEmissaoNFe = 1;
            valores.JustificativaContingenciaNFe.clear();
            painel_.ultimaExecucao = lit("Última Exec/Tempo Resp(seg) : \r ");
            painel_.mensagem = lit("       Mensagem : \r ");
        } else {
            painel_.ultimaExecucao = execucao;
            painel_.mensagem = mensagem;
        }
        // Reached both after a good answer and after a declined contingency. The two differ only
        // in the texts set above: the declined case leaves time and message blank.
        painel_.cor = CorStatusSefaz::FonteBarra;
        painel_.status = rotulo + lit("           Normal");
        changed();
        AtualizaTipoOperacaoNFe(QStringLiteral("1"));
        return;
    }

    painel_.ultimaExecucao = execucao;
    painel_.mensagem = mensagem;
    // Mode "3" asks nothing; only the two known SVC states change the status label.
    const QString estado = valores.RetornoStatusNFe.trimmed();
    if (estado == QLatin1String("SVC - Normal")) {
        painel_.status = rotulo + lit("           SVC - Normal");
    } else if (estado == QLatin1String("SVC - Desabilitado")) {
        painel_.cor = CorStatusSefaz::Vermelho;
        painel_.status = rotulo + lit(" SVC - Desabilitado");
    }
    changed();
    AtualizaTipoOperacaoNFe(QStringLiteral("3"));
}

// The answer of a status query on the panel. A failed query asks whether to enter contingency
// (operation type '2'); otherwise, or when the user declines, operation stays normal ('1').
void StatusSefaz::MostraResultadoStatus(const QString &documento, const QString &quebra,
                                        void (StatusSefaz::*grava)(const QString &))
{
    // documento completes the label, so "NFe" gives "Status de Operação NFe :". The caller passes
    // the matching grava, which decides whether the NF-e or the MDF-e operation type is written,
    // so the two arguments must agree.
    const QString rotulo = lit("Status de Operação ") + documento + lit(" :          \r\n");
    if (!ultimo_.resultado.trimmed().isEmpty()) {
        const bool contingencia = ConfirmacaoSistema(
            lit("Não foi possível estabelecer conexão com o SEFAZ. ") + quebra + lit("Msg Org:") +
                ultimo_.resultado + quebra + lit("Deseja entrar em modo de contingência?"),
            QStringLiteral("N"));
        if (contingencia) {
            painel_.tamanhoFonte = 9;
            painel_.cor = CorStatusSefaz::Vermelho;
            painel_.status = rotulo + lit("      CONTINGÊNCIA");
            painel_.ultimaExecucao = lit("Última Exec/Tempo Resp(seg) : \r\n   ") +
                                     isoFromText(ultimo_.dataHora) + QStringLiteral("    /  ") +
                                     ultimo_.tempoResposta;
            painel_.mensagem = lit("Motivo Contingência : \r\n") + ultimo_.mensagem;
            changed();
            (this->*grava)(QStringLiteral("2"));
            return;
        }
        // The shared emission type and justification belong to NF-e. The member pointer tells
        // which document is being handled, so declining contingency for MDF-e leaves the NF-e
        // values alone.
        if (grava == &StatusSefaz::AtualizaTipoOperacaoNFe) {
            // Declining contingency means normal emission for the documents generated next.
            valores.TipoEmissaoNFe = 1;
            valores.JustificativaContingenciaNFe.clear();
        }
        painel_.ultimaExecucao = lit("Última Exec/Tempo Resp(seg) : \r\n ");
        painel_.mensagem = lit("       Mensagem : \r\n ");
    } else {
        painel_.ultimaExecucao = lit("Última Exec/Tempo Resp(seg) : \r\n   ") + ultimo_.dataHora +
                                 QStringLiteral("    /  ") + ultimo_.tempoResposta;
        painel_.mensagem = lit("       Mensagem : \r\n") + ultimo_.mensagem;
    }
    // A good answer and a declined contingency both end here as normal operation; only the texts
    // prepared above differ.
    painel_.status = rotulo + lit("           Normal");
    painel_.cor = CorStatusSefaz::FonteBarra;
    changed();
    (this->*grava)(QStringLiteral("1"));
}

void StatusSefaz::actStatusMDFeExecute()
{
    if (!VerificaArquivosMDFe())
        return;
    painel_.tamanhoFonte = 10;
    painel_.visivel = true;
    painel_.status = lit("Status de Operação MDFe :          \r\n   Consultando....");
    painel_.ultimaExecucao = lit("Última Exec/Tempo Resp(seg) : \r\n   Consultando....");
    painel_.mensagem = lit("       Mensagem : \r\n Consultando....");
    changed();

    QString operacao;
    const int branch = reabreStatus(operacao);
    // Drops the previous answer, which may be that of an NF-e query, so it is not left standing if
    // the query below throws.
    ultimo_ = {};
    if (MDFeUtilInstalado()) {
        // The MDF-e component's signed status query, which also keeps the MDF-e emission type.
        PainelMDFe semPainel;
        // The service gets a panel object of its own, so painel_ keeps its waiting texts until
        // MostraResultadoStatus writes the answer. The component is preferred even when a
        // transport was also given.
        const StatusMDFe r = ServicosMDFe(dm_, valores, semPainel).ConsultaStatusServicoMDFe(branch);
        ultimo_ = {r.dhRecbto, r.motivo, r.tMed, r.erro};
    } else {
        // Dereferencing is valid here because VerificaArquivosMDFe let the call through without
        // the component, which requires a transport.
        ultimo_ = ConsultaStatusServicoMDFe(dm_.adoconn(), branch, *servico_);
    }
    MostraResultadoStatus(QStringLiteral("MDFe"), QStringLiteral("\r\r"),
                          &StatusSefaz::AtualizaTipoOperacaoMDFe);
}

// Copies labels that are already finished. No query runs, no operation type is stored, and ultimo_
// keeps the last answer.
void StatusSefaz::MostraStatusMDFe(const RotulosStatusMDFe &rotulos)
{
    painel_.visivel = true;
    painel_.tamanhoFonte = 10;
    painel_.cor = rotulos.contingencia ? CorStatusSefaz::Vermelho : CorStatusSefaz::FonteBarra;
    painel_.status = rotulos.status;
    painel_.ultimaExecucao = rotulos.ultimaExecucao;
    painel_.mensagem = rotulos.mensagem;
    changed();
}

// A failed write is reported and not passed on, so callers carry on either way. The dataset is
// then reopened in both cases: it shows the new type after a success and the type still stored
// after a failure.
void StatusSefaz::AtualizaTipoOperacaoNFe(const QString &type)
{
    try {
        dm_.GravaTipoOperacaoNFe(type);
    } catch (const std::exception &e) {
        MensagemSistema(lit("Não foi possível atualizar o tipo de operação! Msg Org: ") +
                            QString::fromUtf8(e.what()),
                        QStringLiteral("E"));
    }
    dm_.adodts_NFEStatus.Close();
    dm_.adodts_NFEStatus.Open();
}

// Works like the NF-e counterpart and refreshes the same dataset, whose row reabreStatus reads for
// both documents.
void StatusSefaz::AtualizaTipoOperacaoMDFe(const QString &type)
{
    try {
        dm_.GravaTipoOperacaoMDFe(type);
    } catch (const std::exception &e) {
        MensagemSistema(lit("Não foi possível atualizar o tipo de operação MDFe! Msg Org: ") +
                            QString::fromUtf8(e.what()),
                        QStringLiteral("E"));
    }
    dm_.adodts_NFEStatus.Close();
    dm_.adodts_NFEStatus.Open();
}

void StatusSefaz::ControlaStatusSEFAZ()
{
    // Zero means that no countdown is running. actStatusExecute sets 1, each call adds one, and
    // the 29th call reaches 30 and hides the panel; later calls then return here until the next
    // query.
    if (FContadorStatus <= 0)
        return;
    ++FContadorStatus;
    if (FContadorStatus >= 30) {
        FContadorStatus = 0;
        painel_.visivel = false;
        try {
            changed();
        } catch (...) {
            // The counter is back at 0 even when hiding fails.
        }
    }
}

// Takes the nickname from the user dataset when it is open and has a row; otherwise from the
// application context, so the dataset is never opened just for this.
QString StatusSefaz::apelido() const
{
    const db::Dataset &user = dm_.adodtsUsuario;
    if (user.Active() && !user.IsEmpty())
        return user.FieldByName(QStringLiteral("APELIDO")).AsString();
    db::TRyApplicationContextUserData data;
    db::TRyApplicationContext::GetUserData(data);
    return data.nickname;
}

// Warns about an expiring or expired certificate. It returns silently when there are no
// parameters, no component or no configured path, as there is then nothing to examine.
void StatusSefaz::VerificaValidadeCertificado()
{
    db::Dataset &param = dm_.adodts_NFEParametros;
    if (!param.Active())
        param.Open();
    if (param.IsEmpty() || !NFeUtilInstalado())
        return;
    const db::Field &path = param.FieldByName(QStringLiteral("PATH_CERTIFICADO_DIGITAL"));
    if (path.IsNull() || path.AsString().trimmed().isEmpty())
        return;

    // The component opens the file with the password it keeps; none of it passes through here.
    QString certificado = path.AsString().trimmed();
    // Filled by the call below. Only the message, the holder and the expiry text are used
    // afterwards; the others are there because the call requires them.
    QString mensagem, titular, emissor, serie, validoDe, uso, validade;
    int resultado = 0;
    try {
        resultado = CoUtil()->LocalizarCertificado(certificado, mensagem, titular, emissor, serie,
                                                   validoDe, uso, validade);
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), QStringLiteral("E"));
        return;
    }
    // Only results 6001 to 6003 go on to the expiry check. For any other, the component's message
    // is shown, or a text naming the file when that message is blank.
    if (resultado < 6001 || resultado > 6003) {
        MensagemSistema(mensagem.trimmed().isEmpty()
                            ? lit("Não foi possível ler o certificado digital ") + certificado
                            : mensagem,
                        QStringLiteral("E"));
        return;
    }
    // 19 is the length of "dd/mm/yyyy hh:mm:ss". The date is cut from it by position below, so a
    // text of another length ends the check without a message.
    if (validade.length() != 19)
        return;
    const QDate end(validade.mid(6, 4).toInt(), validade.mid(3, 2).toInt(),
                    validade.left(2).toInt());
    // Today comes from the database server, so a wrong clock on the workstation does not alter the
    // count. Only whole days matter: the time of day is dropped on both sides.
    const qint64 days = dm_.adoconn().serverDateTime().date().daysTo(end);

    // Between 1 and 30 days left gives the warning with the number; 31 or more gives nothing. At 0
    // or below the certificate is announced as expired, so its final day already counts as such.
    if (days >= 1 && days <= 30)
        MensagemSistema(apelido() + lit(" ATENÇÃO! O certificado digital emitido para ") + titular +
                            lit(" vencerá daqui ") + QString::number(days) +
                            lit(" dias! Após o vencimento NÃO será mais possível emitir Notas "
                                "Fiscais!"),
                        QStringLiteral("I"));
    else if (days <= 0)
        MensagemSistema(apelido() + lit(" ATENÇÃO! O certificado digital emitido para ") + titular +
                            lit(" está VENCIDO!"),
                        QStringLiteral("E"));
}

// Restarts the lot number once it has passed 9500: a row at 9500 is left alone, one at 9501 goes
// back to 1. There is no branch filter, so it applies to every row of the table over that limit.
void StatusSefaz::ReiniciaLoteNFe()
{
    dm_.adoconn().exec(
        QStringLiteral("UPDATE NFE_PARAMETROS SET ID_ULT_LOTE = 1 WHERE ID_ULT_LOTE > 9500"));
}

// Opens one window of the chain and, if it left nextMark in valores.EtapaNFe, runs the next step.
// That step calls abre again, so the chain nests: generation leaves "E" to send, sending leaves
// "R" to query the return, and the return query leaves "I" to print. The last steps pass a null
// next, and their mark is not compared.
void StatusSefaz::abre(const QString &formClass, const QString &nextMark,
                       void (StatusSefaz::*next)())
{
    // A window that sets no mark must not re-run a step with the mark an earlier one left.
    valores.EtapaNFe.clear();
    // An error from the window is held back so that a mark set before it still starts the next
    // step. It is thrown again afterwards, unless that step throws an error of its own, which then
    // goes out instead.
    std::exception_ptr failure;
    try {
        if (AbreJanelaModal)
            AbreJanelaModal(formClass);
    } catch (...) {
        failure = std::current_exception();
    }
    if (next && valores.EtapaNFe == nextMark)
        (this->*next)();
    if (failure)
        std::rethrow_exception(failure);
}

void StatusSefaz::actGerarExecute()
{
    // Must come before the window opens, so that generation starts from a lot number already
    // brought back into range.
    ReiniciaLoteNFe();
    abre(QStringLiteral("TfrmGerarNFe"), QStringLiteral("E"), &StatusSefaz::actEnviarExecute);
}

void StatusSefaz::actEnviarExecute()
{
    abre(QStringLiteral("TfrmEnviarLote"), QStringLiteral("R"),
         &StatusSefaz::actConsRetornoExecute);
}

void StatusSefaz::actConsRetornoExecute()
{
    abre(QStringLiteral("TfrmConsultarRetorno"), QStringLiteral("I"),
         &StatusSefaz::actImpressaoDANFEExecute);
}

void StatusSefaz::actImpressaoDANFEExecute()
{
    abre(QStringLiteral("TfrmImpressaoDANFE"), QString(), nullptr);
}

void StatusSefaz::actCartaCorrecaoExecute()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    // The audit entry is written before the window opens, so it records that the routine was
    // entered, whether or not a correction letter is then issued.
    app::GravaAuditoriaRotina(dm_.adoconn(), user.name, lit("Carta de Correção"));
    abre(QStringLiteral("TfrmCartaCorrecao"), QString(), nullptr);
}

} // namespace tarvo::nfe
