/*
 * Changes the status and next run of scheduled jobs and writes an audit row for each change.
 * Blocking, unblocking and running now follow one path: check the right, open a transaction that
 * may be retried, lock the job's row, make the change, copy the result into the audit tables,
 * commit. The audit steps read the rows just written, so they have to come after the change and
 * inside the same transaction. Refusals travel back as text, while a lacking right is thrown. The
 * end of the code keeps the program-wide module pointer that windows share.
 */
#include "salesforce/tdm_serv_auto.h"

#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/module_holder.h"
#include "framework/db/row_lock.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "salesforce/agendamento_job.h"

#include <QSqlQuery>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

// These are the STATUS_JOB codes as text. Values read from the database are trimmed before they
// are compared with them, so a padded column still matches.
const QString kEmExecucao = u"2"_s;
const QString kBloqueado = u"3"_s;
const QString kAguardando = u"1"_s;

// The text goes into FORM_BLOQ_JOB or FORM_DESBLOQ_JOB of the job audit. An origin outside the
// first two cases falls through to the monitor's name.
QString formularioJob(OrigemJob origem)
{
    switch (origem) {
    case OrigemJob::CadastroJobs:
        return u"CADASTRO JOBS"_s;
    case OrigemJob::Agendamentos:
        return u"AGENDAMENTOS"_s;
    case OrigemJob::Monitoramento:
        break;
    }
    return u"MONITORAMENTO"_s;
}

// The schedule audit has its own wording for the same origins, stored in FORM_SET_NEXRUN, so the
// two functions cannot be merged.
QString formularioAgendamento(OrigemJob origem)
{
    switch (origem) {
    case OrigemJob::CadastroJobs:
        return u"CADASTRO AGENDAMENTO"_s;
    case OrigemJob::Agendamentos:
        return u"AGENDAMENTO"_s;
    case OrigemJob::Monitoramento:
        break;
    }
    return u"MONITORAMENTO"_s;
}

// Throws instead of cutting the text short. With a limit of 30, a name of 30 characters passes and
// one of 31 stops the operation, naming the column.
QString textoQueCabe(const QString &texto, const char *coluna, int tamanho)
{
    if (texto.size() > tamanho)
        throw Error(u"Valor longo demais para a coluna %1: %2 caracteres, o máximo é %3."_s
                        .arg(QString::fromLatin1(coluna))
                        .arg(texto.size())
                        .arg(tamanho));
    return texto;
}

struct Usuario {
    int codigo = 0;
    QString nome;
};

// Both audit writers call this first, so a user name that is too long throws before they write
// their row.
Usuario usuarioLogado()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return {u.userCode, textoQueCabe(u.name, "ID_USUARIO_NOME", 30)};
}

struct JobTravado {
    QString status;
    QString nome;
};

// The job's row, locked until the transaction ends; nothing when there is no such job.
std::optional<JobTravado> travaJob(db::Database &db, int idJob)
{
    // The lock lasts only as long as the caller's transaction, so this must be called with one
    // open. A null status comes back as an empty string, which matches none of the codes above.
    QSqlQuery q =
        db::lockRows(db, u"SELECT STATUS_JOB, NOME FROM AFVC_JOB WHERE ID_JOB = ?"_s, {idJob});
    if (!q.next())
        return std::nullopt;
    return JobTravado{q.value(0).toString().trimmed(), q.value(1).toString().trimmed()};
}

// Points to the program's module without owning it; the owner given to CriaDmServAuto keeps the
// object.
TdmServAuto *programa = nullptr;

} // namespace

QString sistemaAgendamentos()
{
    return u"ZERUZIVAZ IZORODU"_s;
}

QString mensagemJobEmExecucao(const QString &nomeJob)
{
    return u"Job "_s + nomeJob + u" está em execução!\rAlteração não permitida!"_s;
}

QString mensagemJobBloqueada()
{
    return u"A job deste agendamento está bloqueada. Operação cancelada!"_s;
}

// The class declares db_ ahead of its datasets, whose initialisers take that pointer; it has to
// stay the first member. The lists get their names and SQL here but are not opened.
TdmServAuto::TdmServAuto(db::Database &connection) : db_(&connection), Segmentacao(connection)
{
    makeListas();
}

db::RowSet TdmServAuto::ConsultaAgendamentos(const PRC_AFVC_CONS_AGENDAMENTOS_Args &args)
{
    return PRC_AFVC_CONS_AGENDAMENTOS(*db_, args);
}

db::RowSet TdmServAuto::ConsultaMonitoramento(QDate dia, int tipoData)
{
    return PRC_AFVC_CONS_MONITORAMENTO(*db_, db::currentCompany(), dia, tipoData);
}

PRC_ERP_VALIDA_VOVIZAZEVU_Result TdmServAuto::ValidaServico()
{
    return PRC_ERP_VALIDA_VOVIZAZEVU(*db_);
}

// Company and user come from the application context at the moment of the call, so the check
// follows whoever is logged in then.
void TdmServAuto::exigeAlterar()
{
    db::TRyApplicationContextCompanyData empresa;
    db::TRyApplicationContext::GetCompanyData(empresa);
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    app::exigeDireito(*db_, empresa.companyCode, usuario.userCode, sistemaAgendamentos(),
                      kMenuAgendamentos, kItemAgendamentos, app::Direito::Alterar);
}

// The count of updated rows is the answer: 0 means the job is running or does not exist. Callers
// that must tell the two apart look the job up first with travaJob.
bool TdmServAuto::AlteraStatusJob(int idJob, const QString &status)
{
    // The condition keeps a job the service started meanwhile as it is; a job without a status
    // is not running.
    return db_->write(u"UPDATE AFVC_JOB SET STATUS_JOB = ? WHERE ID_JOB = ?"
                      " AND COALESCE(STATUS_JOB, '') <> '2'"_s,
                      {status, idJob}) > 0;
}

QDateTime TdmServAuto::CalculaNextRunAgendamento(int idAgendamento)
{
    if (idAgendamento <= 0)
        return {};
    return PRC_AFVC_GETNEXTRUNAGENDA(*db_, idAgendamento).NEXTRUN_JOB;
}

// Any mode other than 0 takes the calculated time. In mode 0, a server time of 10:00:30 gives
// 10:01:30; the server's clock is used, not the workstation's.
void TdmServAuto::AlteraNextRunAgendamento(int idAgendamento, int modo)
{
    const QDateTime proxima = modo == 0 ? db::DataHoraServidor(*db_).addSecs(60)
                                        : CalculaNextRunAgendamento(idAgendamento);
    // When no further run exists, a null typed as date-time is bound, which clears the column.
    db_->write(u"UPDATE AFVC_AGENDAMENTO_JOB SET NEXTRUN_JOB = ? WHERE ID_AGENDAMENTO = ?"_s,
               {proxima.isValid() ? QVariant(proxima) : QVariant(QMetaType(QMetaType::QDateTime)),
                idAgendamento});
}

namespace {

// The same list serves as the INSERT's target and as the SELECT's source, which keeps the columns
// aligned. Each name must exist in both AFVC_JOB and its audit table, and STATUS_JOB must appear
// only once because GravaAuditoriaJob replaces it by text.
const QString kColunasAuditoriaJob =
    u"ID_JOB, NOME, TIPO_JOB, SITUACAO_JOB, STATUS_JOB, ID_SEGMENTO, ID_ESTRUTURA,"
    " ID_PDA_SUPERIOR, LAST_LEN_DISTR, ID_PROCESSO_GET, LAST_LEN_CARGA, ID_PROCESSO_PUT,"
    " NUMERO_QUEBRA_PROCESSOS, LAST_LEN_CAPTURA"_s;

// The newest audit row's key and status; nothing when the job was never audited.
std::optional<std::pair<int, QString>> ultimaAuditoriaJob(db::Database &db, int idJob)
{
    QSqlQuery q = db.exec(u"SELECT ID_JOB_AUDITORIA, STATUS_JOB FROM AFVC_JOB_AUDITORIA"
                          " WHERE ID_JOB = ? ORDER BY ID_JOB_AUDITORIA DESC LIMIT 1"_s,
                          {idJob});
    if (!q.next())
        return std::nullopt;
    return std::pair{q.value(0).toInt(), q.value(1).toString().trimmed()};
}

} // namespace

// Must run after the job's status has been changed. The newest audit row is read before the
// insert, so it still shows the state before this change.
void TdmServAuto::GravaAuditoriaJob(OrigemJob origem, AcaoBloqueio acao, int idJob)
{
    const Usuario usuario = usuarioLogado();
    const QVariant nenhum{QMetaType(QMetaType::QString)};
    const auto ultima = ultimaAuditoriaJob(*db_, idJob);
    // The five markers stand for time, user code, user name, block form and unblock form; the
    // values bound below follow that order.
    const QString insert = u"INSERT INTO AFVC_JOB_AUDITORIA (DATA_HORA, ID_USUARIO,"
                           " ID_USUARIO_NOME, FORM_BLOQ_JOB, FORM_DESBLOQ_JOB, "_s +
                           kColunasAuditoriaJob + u") SELECT ?, ?, ?, ?, ?, "_s;
    QVariant bloqueio = nenhum, desbloqueio = nenhum;
    if (origem == OrigemJob::CadastroJobs) {
        const QString status =
            db_->scalar(u"SELECT STATUS_JOB FROM AFVC_JOB WHERE ID_JOB = ?"_s, {idJob})
                .toString()
                .trimmed();
        // Only a change of status names a form. Last audited as "1" and now "3" fills the block
        // form; "3" to "1" fills the unblock form; a first audit or an equal status leaves both
        // null.
        if (ultima && ultima->second != status) {
            if (status == kBloqueado)
                bloqueio = formularioJob(origem);
            else if (status == kAguardando)
                desbloqueio = formularioJob(origem);
        }
        db_->write(insert + kColunasAuditoriaJob + u" FROM AFVC_JOB WHERE ID_JOB = ?"_s,
                   {db::DataHoraServidor(*db_), usuario.codigo, usuario.nome, bloqueio,
                    desbloqueio, idJob});
        return;
    }
    // From a list the row repeats the job as it was last audited.
    if (!ultima)
        return;
    // With no block action the last audited status is repeated and both form columns stay null.
    QString status = ultima->second;
    if (acao == AcaoBloqueio::Bloqueio) {
        status = kBloqueado;
        bloqueio = formularioJob(origem);
    } else if (acao == AcaoBloqueio::Desbloqueio) {
        status = kAguardando;
        desbloqueio = formularioJob(origem);
    }
    QString colunas = kColunasAuditoriaJob;
    // Turns the source column into a marker, so the new status replaces the old one while the
    // other columns are copied. Its value is bound after the five leading ones and before the row
    // key.
    colunas.replace(u"STATUS_JOB"_s, u"?"_s);
    db_->write(insert + colunas + u" FROM AFVC_JOB_AUDITORIA WHERE ID_JOB_AUDITORIA = ?"_s,
               {db::DataHoraServidor(*db_), usuario.codigo, usuario.nome, bloqueio, desbloqueio,
                status, ultima->first});
}

void TdmServAuto::GravaAuditoriaAgendamento(OrigemJob origem, int idAgendamento)
{
    const Usuario usuario = usuarioLogado();
    const QString colunas =
        u"ID_AGENDAMENTO, ID_JOB, TIPO_PERIODICIDADE, FREQUENCIA_EXECUCAO, HORARIO_FIXO,"
        " TIPO_FREQ_HORARIO, FREQUENCIA_HORARIO, SEMANAL_SEG, SEMANAL_TER, SEMANAL_QUA,"
        " SEMANAL_QUI, SEMANAL_SEX, SEMANAL_SAB, SEMANAL_DOM, LASTRUN_JOB"_s;
    // By default the row is copied from the schedule itself. An origin other than the register
    // switches the source and its key together to the newest audit row, if there is one.
    QString origemLinha = u" FROM AFVC_AGENDAMENTO_JOB WHERE ID_AGENDAMENTO = ?"_s;
    QVariant chave = idAgendamento;
    if (origem != OrigemJob::CadastroJobs) {
        const QVariant ultima = db_->scalar(
            u"SELECT ID_AGENDAMENTO_AUDITORIA FROM AFVC_AGENDAMENTO_JOB_AUDITORIA"
            " WHERE ID_AGENDAMENTO = ? ORDER BY ID_AGENDAMENTO_AUDITORIA DESC LIMIT 1"_s,
            {idAgendamento});
        if (!ultima.isNull()) {
            origemLinha =
                u" FROM AFVC_AGENDAMENTO_JOB_AUDITORIA WHERE ID_AGENDAMENTO_AUDITORIA = ?"_s;
            chave = ultima;
        }
    }
    // The next run is always the schedule's own, just set.
    const QVariant proxima = db_->scalar(
        u"SELECT NEXTRUN_JOB FROM AFVC_AGENDAMENTO_JOB WHERE ID_AGENDAMENTO = ?"_s,
        {idAgendamento});
    // NEXTRUN_JOB is left out of the copied columns because it is bound separately; an older audit
    // row would otherwise bring back its outdated time.
    db_->write(u"INSERT INTO AFVC_AGENDAMENTO_JOB_AUDITORIA (DATA_HORA, ID_USUARIO,"
               " ID_USUARIO_NOME, NEXTRUN_JOB, FORM_SET_NEXRUN, "_s +
                   colunas + u") SELECT ?, ?, ?, ?, ?, "_s + colunas + origemLinha,
               {db::DataHoraServidor(*db_), usuario.codigo, usuario.nome,
                proxima.isNull() ? QVariant(QMetaType(QMetaType::QDateTime)) : proxima,
                formularioAgendamento(origem), chave});
}

// Empty means no refusal, which includes a job that was not found. The right is checked once,
// outside the part that may be repeated.
std::optional<QString> TdmServAuto::BloqueiaDesbloqueiaJob(OrigemJob origem, int idJob,
                                                           int idAgendamento, AcaoBloqueio acao)
{
    exigeAlterar();
    std::optional<QString> recusa;
    db::runWithRetries(*db_, [&] {
        // The block may run more than once, so a refusal left by an earlier attempt is cleared
        // first.
        recusa.reset();
        db::Transaction tx(*db_);
        const std::optional<JobTravado> job = travaJob(*db_, idJob);
        if (!job)
            return;
        const bool bloqueio = acao == AcaoBloqueio::Bloqueio;
        // The row is already known to exist and is locked, so false here can only mean that the
        // job is running. Returning now skips the commit.
        if (!AlteraStatusJob(idJob, bloqueio ? kBloqueado : kAguardando)) {
            recusa = mensagemJobEmExecucao(job->nome);
            return;
        }
        GravaAuditoriaJob(origem, acao, idJob);
        if (!bloqueio) {
            // The schedule's row is locked as well before its next run is judged. An unknown
            // schedule skips this part, but the job is still unblocked.
            QSqlQuery agenda = db::lockRows(
                *db_, u"SELECT NEXTRUN_JOB FROM AFVC_AGENDAMENTO_JOB WHERE ID_AGENDAMENTO = ?"_s,
                {idAgendamento});
            if (agenda.next()) {
                const QDateTime proxima = agenda.value(0).toDateTime();
                // With a server time of 09:15, a next run of 08:00 or none at all is calculated
                // again, while 10:00 is kept.
                if (!proxima.isValid() || db::DataHoraServidor(*db_) > proxima)
                    AlteraNextRunAgendamento(idAgendamento, 1);
                // Comes after the possible update because it reads the schedule's next run back
                // from the table.
                GravaAuditoriaAgendamento(origem, idAgendamento);
            }
        }
        tx.commit();
    });
    return recusa;
}

std::optional<QString> TdmServAuto::ExecutaAgora(OrigemJob origem, int idAgendamento)
{
    exigeAlterar();
    std::optional<QString> recusa;
    db::runWithRetries(*db_, [&] {
        recusa.reset();
        db::Transaction tx(*db_);
        // An unknown schedule or a null job gives id 0, which then goes through the same lookup as
        // any other id.
        const int idJob = db_->scalar(u"SELECT ID_JOB FROM AFVC_AGENDAMENTO_JOB"
                                      " WHERE ID_AGENDAMENTO = ?"_s,
                                      {idAgendamento})
                              .toInt();
        const std::optional<JobTravado> job = travaJob(*db_, idJob);
        if (!job)
            return;
        // The job's own status is not written here, so AlteraStatusJob's condition gives no
        // protection; the status read under the lock is tested instead.
        if (job->status == kEmExecucao) {
            recusa = mensagemJobEmExecucao(job->nome);
            return;
        }
        if (job->status == kBloqueado) {
            recusa = mensagemJobBloqueada();
            return;
        }
        // Only the schedule's time is moved; starting the job is left to the service. The audit
        // follows because it copies the new time.
        AlteraNextRunAgendamento(idAgendamento, 0);
        GravaAuditoriaAgendamento(origem, idAgendamento);
        tx.commit();
    });
    return recusa;
}

// Handing over the address of the shared pointer lets the holder keep it in step with the module's
// life.
TdmServAuto &CriaDmServAuto(db::Database &connection, QObject &owner)
{
    return db::criaModulo<TdmServAuto>(connection, owner, u"dmServAuto"_s, &programa);
}

TdmServAuto *dmServAuto()
{
    return programa;
}

// The program's module wins even if the window already has its own. Otherwise the first call
// creates one in `propria` and later calls return that same object.
TdmServAuto &ModuloServAutoDaJanela(db::Database &db, std::unique_ptr<TdmServAuto> &propria)
{
    if (programa)
        return *programa;
    if (!propria)
        propria = std::make_unique<TdmServAuto>(db);
    return *propria;
}

} // namespace tarvo::salesforce
