#pragma once

// The jobs of the B2B stores (AFVC_JOB type '5'): one per store and integration procedure of a
// group, run by the job runner on its schedules. A job the runner holds (STATUS_JOB other than
// '1') is never changed here.

#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

// The integration groups, in the wizard's order.
QStringList GruposIntegracaoB2B(); // PRODUTOSCOMPLETO, CLIENTESCOMPLETO, PRECOSCOMPLETO, PEDIDOS

struct IntegracaoB2B {
    int ID_INTEGRACAO = 0;
    QString NOME_DATASET;
    QString COMANDOEXECUCAO;
    QString PARAMETROADICIONAL;
    QString NOME_PROCINT;
};

// The integration procedures of the group (B2B_PRESTASHOP_INTEGRACOES), by name.
QList<IntegracaoB2B> PRC_B2B_PRESTASHOP_GETDADOS_GERENC(db::Database &db,
                                                        const QString &PDATASET_PARAMADIC);

struct ValidacaoJobsB2B {
    QString JOB_FLAG;   // "S" every mandatory integration of the group has an active job
    QString JOB_MSG;    // "Job configurada" / "Job não configurada"
    QString AGEND_FLAG; // "S" and each of those jobs has a schedule
    QString AGEND_MSG;  // "Agendamento configurado" / "Agendamento não configurado"
};

// Whether the group is set up for the branch's stores: the B2B jobs of the branch with the
// group's mandatory integrations, active, and their schedules. A group without mandatory
// integrations needs at least one job of any of them.
ValidacaoJobsB2B PRC_B2B_VALIDA_JOBS_OBG(db::Database &db, int PCOD_DIV_INTEG,
                                         const QString &PPARAMADIC);

struct JobB2B {
    int ID_JOB = 0; // 0: a new job
    QString NOME;
    QString STATUS_JOB;
    QString SITUACAO_JOB = QStringLiteral("1");
    int OPCAO_CONTINGENCIA = 0;
    int ID_INTEGRACAO = 0;
    int COD_DIV_INTEG = 0;
    int ID_LOJA_INTEG = 0;
};

// Records (or changes) an integration procedure the job runner offers for the group; rights of
// "DoD2O - Gerenciamento" checked.
void GravaIntegracaoB2B(db::Database &db, const QString &grupo, const IntegracaoB2B &integracao,
                        bool obrigatoria);

// The store's jobs of the group's integrations, by name (none for an empty group).
QList<JobB2B> JobsLojaB2B(db::Database &db, int codDiv, int idLoja, const QString &grupo);

// Empty when the job may be changed; otherwise "Não é possível editar a job …" with its state.
QString MotivoJobB2BBloqueado(const JobB2B &job);

// The checks in their order (each message names what is missing), then the job written: a new
// one as type '5', free, created now; a change only while the runner has not taken it (one
// guarded update, refused with MotivoJobB2BBloqueado otherwise). Rights of "DoD2O -
// Gerenciamento" checked again; the job audited. Sets job.ID_JOB. Empty when saved.
QString GravaJobB2B(db::Database &db, JobB2B &job);

} // namespace tarvo::salesforce
