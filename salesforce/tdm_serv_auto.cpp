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

const QString kEmExecucao = u"2"_s;
const QString kBloqueado = u"3"_s;
const QString kAguardando = u"1"_s;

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
    QSqlQuery q =
        db::lockRows(db, u"SELECT STATUS_JOB, NOME FROM AFVC_JOB WHERE ID_JOB = ?"_s, {idJob});
    if (!q.next())
        return std::nullopt;
    return JobTravado{q.value(0).toString().trimmed(), q.value(1).toString().trimmed()};
}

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

TdmServAuto::TdmServAuto(db::Database &connection) : db_(&connection), Segmentacao(connection) {}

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

void TdmServAuto::exigeAlterar()
{
    db::TRyApplicationContextCompanyData empresa;
    db::TRyApplicationContext::GetCompanyData(empresa);
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    app::exigeDireito(*db_, empresa.companyCode, usuario.userCode, sistemaAgendamentos(),
                      kMenuAgendamentos, kItemAgendamentos, app::Direito::Alterar);
}

std::optional<QString> TdmServAuto::VerificaJobEmExecucao(int idJob)
{
    QSqlQuery q = db_->exec(u"SELECT STATUS_JOB, NOME FROM AFVC_JOB WHERE ID_JOB = ?"_s, {idJob});
    if (q.next() && q.value(0).toString().trimmed() == kEmExecucao)
        return mensagemJobEmExecucao(q.value(1).toString().trimmed());
    return std::nullopt;
}

bool TdmServAuto::AtualizaStatusJob(int idJob, const QString &status)
{
    // The condition keeps a job the service started meanwhile as it is; a job without a status
    // is not running.
    return db_->write(u"UPDATE AFVC_JOB SET STATUS_JOB = ? WHERE ID_JOB = ?"
                      " AND COALESCE(STATUS_JOB, '') <> '2'"_s,
                      {status, idJob}) > 0;
}

QDateTime TdmServAuto::CalculaNextRun(int idAgendamento)
{
    if (idAgendamento <= 0)
        return {};
    return PRC_AFVC_GETNEXTRUNAGENDA(*db_, idAgendamento).NEXTRUN_JOB;
}

void TdmServAuto::AtualizaNextRun(int idAgendamento, int modo)
{
    const QDateTime proxima =
        modo == 0 ? db::DataHoraServidor(*db_).addSecs(60) : CalculaNextRun(idAgendamento);
    db_->write(u"UPDATE AFVC_AGENDAMENTO_JOB SET NEXTRUN_JOB = ? WHERE ID_AGENDAMENTO = ?"_s,
               {proxima.isValid() ? QVariant(proxima) : QVariant(QMetaType(QMetaType::QDateTime)),
                idAgendamento});
}

void TdmServAuto::GravaAuditoriaJob(OrigemJob origem, AcaoBloqueio acao, int idJob)
{
    const Usuario usuario = usuarioLogado();
    const bool bloqueio = acao == AcaoBloqueio::Bloqueio;
    const QVariant nenhum{QMetaType(QMetaType::QString)};
    db_->write(u"INSERT INTO AFVC_JOB_AUDITORIA (DATA_HORA, ID_USUARIO, ID_USUARIO_NOME, ID_JOB,"
               " NOME, TIPO_JOB, SITUACAO_JOB, STATUS_JOB, ID_SEGMENTO, ID_ESTRUTURA,"
               " ID_PDA_SUPERIOR, LAST_LEN_DISTR, ID_PROCESSO_GET, LAST_LEN_CARGA,"
               " ID_PROCESSO_PUT, NUMERO_QUEBRA_PROCESSOS, LAST_LEN_CAPTURA, FORM_BLOQ_JOB,"
               " FORM_DESBLOQ_JOB)"
               " SELECT ?, ?, ?, ID_JOB, NOME, TIPO_JOB, SITUACAO_JOB, STATUS_JOB, ID_SEGMENTO,"
               " ID_ESTRUTURA, ID_PDA_SUPERIOR, LAST_LEN_DISTR, ID_PROCESSO_GET, LAST_LEN_CARGA,"
               " ID_PROCESSO_PUT, NUMERO_QUEBRA_PROCESSOS, LAST_LEN_CAPTURA, ?, ?"
               " FROM AFVC_JOB WHERE ID_JOB = ?"_s,
               {db::DataHoraServidor(*db_), usuario.codigo, usuario.nome,
                bloqueio ? QVariant(formularioJob(origem)) : nenhum,
                bloqueio ? nenhum : QVariant(formularioJob(origem)), idJob});
}

void TdmServAuto::GravaAuditoriaAgendamento(OrigemJob origem, int idAgendamento)
{
    const Usuario usuario = usuarioLogado();
    db_->write(u"INSERT INTO AFVC_AGENDAMENTO_JOB_AUDITORIA (DATA_HORA, ID_USUARIO,"
               " ID_USUARIO_NOME, ID_AGENDAMENTO, ID_JOB, TIPO_PERIODICIDADE, FREQUENCIA_EXECUCAO,"
               " HORARIO_FIXO, TIPO_FREQ_HORARIO, FREQUENCIA_HORARIO, SEMANAL_SEG, SEMANAL_TER,"
               " SEMANAL_QUA, SEMANAL_QUI, SEMANAL_SEX, SEMANAL_SAB, SEMANAL_DOM, LASTRUN_JOB,"
               " NEXTRUN_JOB, FORM_SET_NEXRUN)"
               " SELECT ?, ?, ?, ID_AGENDAMENTO, ID_JOB, TIPO_PERIODICIDADE, FREQUENCIA_EXECUCAO,"
               " HORARIO_FIXO, TIPO_FREQ_HORARIO, FREQUENCIA_HORARIO, SEMANAL_SEG, SEMANAL_TER,"
               " SEMANAL_QUA, SEMANAL_QUI, SEMANAL_SEX, SEMANAL_SAB, SEMANAL_DOM, LASTRUN_JOB,"
               " NEXTRUN_JOB, ? FROM AFVC_AGENDAMENTO_JOB WHERE ID_AGENDAMENTO = ?"_s,
               {db::DataHoraServidor(*db_), usuario.codigo, usuario.nome,
                formularioAgendamento(origem), idAgendamento});
}

std::optional<QString> TdmServAuto::BloqueiaDesbloqueiaJob(OrigemJob origem, int idJob,
                                                           int idAgendamento, AcaoBloqueio acao)
{
    exigeAlterar();
    std::optional<QString> recusa;
    db::runWithRetries(*db_, [&] {
        recusa.reset();
        db::Transaction tx(*db_);
        const std::optional<JobTravado> job = travaJob(*db_, idJob);
        if (!job)
            return;
        const bool bloqueio = acao == AcaoBloqueio::Bloqueio;
        if (!AtualizaStatusJob(idJob, bloqueio ? kBloqueado : kAguardando)) {
            recusa = mensagemJobEmExecucao(job->nome);
            return;
        }
        GravaAuditoriaJob(origem, acao, idJob);
        if (!bloqueio) {
            QSqlQuery agenda = db::lockRows(
                *db_, u"SELECT NEXTRUN_JOB FROM AFVC_AGENDAMENTO_JOB WHERE ID_AGENDAMENTO = ?"_s,
                {idAgendamento});
            if (agenda.next()) {
                const QDateTime proxima = agenda.value(0).toDateTime();
                if (!proxima.isValid() || db::DataHoraServidor(*db_) > proxima)
                    AtualizaNextRun(idAgendamento, 1);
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
        const int idJob = db_->scalar(u"SELECT ID_JOB FROM AFVC_AGENDAMENTO_JOB"
                                      " WHERE ID_AGENDAMENTO = ?"_s,
                                      {idAgendamento})
                              .toInt();
        const std::optional<JobTravado> job = travaJob(*db_, idJob);
        if (!job)
            return;
        if (job->status == kEmExecucao) {
            recusa = mensagemJobEmExecucao(job->nome);
            return;
        }
        if (job->status == kBloqueado) {
            recusa = mensagemJobBloqueada();
            return;
        }
        AtualizaNextRun(idAgendamento, 0);
        GravaAuditoriaAgendamento(origem, idAgendamento);
        tx.commit();
    });
    return recusa;
}

TdmServAuto &CriaDmServAuto(db::Database &connection, QObject &owner)
{
    return db::criaModulo<TdmServAuto>(connection, owner, u"dmServAuto"_s, &programa);
}

TdmServAuto *dmServAuto()
{
    return programa;
}

TdmServAuto &ModuloServAutoDaJanela(db::Database &db, std::unique_ptr<TdmServAuto> &propria)
{
    if (programa)
        return *programa;
    if (!propria)
        propria = std::make_unique<TdmServAuto>(db);
    return *propria;
}

} // namespace tarvo::salesforce
