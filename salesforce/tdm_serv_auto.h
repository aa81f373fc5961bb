#pragma once

// The automatic-services data module: the operations the schedules window and the job monitor
// apply to the jobs the connector service runs (block, unblock, run now) with the audit rows
// they leave. The service sets a job running ('2') on its own; a running job is never changed
// here.
//
// The operations the windows call check the user's right, then do their whole work in one
// transaction with the job's row locked, so the service cannot start the job between the check
// and the change; a refusal comes back as its message, to be shown after the transaction.

#include "framework/db/row_set.h"
#include "salesforce/consulta_agendamentos.h"
#include "salesforce/segmentos.h"
#include "salesforce/servico_automacao.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

class QObject;

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

// The window an operation comes from; it names the audit rows.
enum class OrigemJob { CadastroJobs = 0, Agendamentos = 1, Monitoramento = 2 };
// 0: a plain save.
enum class AcaoBloqueio { Nenhuma = 0, Bloqueio = 1, Desbloqueio = 2 };

// The schedules window's routine, whose ALTERAR right the job operations require.
inline constexpr int kMenuAgendamentos = 5;
inline constexpr int kItemAgendamentos = 5;
QString sistemaAgendamentos();

QString mensagemJobEmExecucao(const QString &nomeJob);
QString mensagemJobBloqueada();

class TdmServAuto {
    db::Database *db_;

public:
    // The module on the program's connection (not owned).
    explicit TdmServAuto(db::Database &connection);
    TdmServAuto(const TdmServAuto &) = delete;
    TdmServAuto &operator=(const TdmServAuto &) = delete;

    db::Database &Connection() const { return *db_; }

    // The segment, structure and distribution-segment datasets with their lookup lists, which
    // the segmentation registers of the program work on.
    DadosSegmentacao Segmentacao;

    // Lookup lists the job and schedule windows open: each row's key and name.
    // Load (TIPO_EXECUCAO 1) and capture (2) processes by name, the load ones with their
    // external dataset's TIPO_DATASETEXTERNO, COMANDOEXECUCAO and OBRIGA_FILIAL ('N' when
    // none).
    db::Dataset adodtslckProcessoGet{db_};
    db::Dataset adodtslckProcessoPut{db_};
    db::Dataset adodtslckProcessoInteg{db_};
    // Structure levels by SEQ.
    db::Dataset adodtslckEstruturaEmp{db_};
    // Handhelds of every company (ID_PDA, MODELO, ID_ESTRUTURA, COD_SUPERIOR_ESTREMP) by the
    // numeric value of the code.
    db::Dataset adodtslckPDASup{db_};
    // Branches of COD_EMP: COD_DIV, RAZAO_SOCIAL, NOME_FANTASIA.
    db::Dataset adodtslckFiliais{db_};
    db::Dataset adodtslckJobs{db_};
    // The jobs, with TRAD_TIPO_JOB, TRAD_SIT_JOB and TRAD_STATUS_JOB calculated from their codes
    // (empty for a code outside the tables).
    db::Dataset adodtsAFVC_Job{db_};
    // Free queries for the windows.
    db::Dataset adoqrySelect{db_};
    db::Dataset adoqryUpdate{db_};
    // Opens every lookup list for the current company.
    void AbreListas();

    // The schedules window's list, the monitor's list of a day for the current company (0 by
    // next run, 1 by last run) and the connector service's status.
    db::RowSet ConsultaAgendamentos(const PRC_AFVC_CONS_AGENDAMENTOS_Args &args);
    db::RowSet ConsultaMonitoramento(QDate dia, int tipoData);
    PRC_ERP_VALIDA_VOVIZAZEVU_Result ValidaServico();

    // Blocks ('3') or unblocks ('1') the job of a schedule as the clerk confirmed it. An
    // unblock whose schedule's next run is past recomputes it. Throws tarvo::Error without the
    // right; answers the refusal when the job is running.
    std::optional<QString> BloqueiaDesbloqueiaJob(OrigemJob origem, int idJob, int idAgendamento,
                                                  AcaoBloqueio acao);
    // The schedule's next run one minute after the server's time. Throws tarvo::Error without
    // the right; answers the refusal when its job is running or blocked.
    std::optional<QString> ExecutaAgora(OrigemJob origem, int idAgendamento);

    // False, after showing the running-job message, when the job's status is '2'; true
    // otherwise (also for a job that does not exist). A check before a window starts a change;
    // the change itself is guarded again inside its transaction.
    bool PermiteAlterarJob(int idJob);

    // The steps, inside the caller's transaction.

    // Sets the job's status unless it is running; false when it is (or there is no such job).
    bool AlteraStatusJob(int idJob, const QString &status);
    // The schedule's next run after the server's time; null for an id of 0 or less, an unknown
    // schedule or one that will not run again.
    QDateTime CalculaNextRunAgendamento(int idAgendamento);
    // Mode 0: the server's time plus one minute; mode 1: CalculaNextRunAgendamento (null when
    // none).
    void AlteraNextRunAgendamento(int idAgendamento, int modo);
    // One job audit row. From the register: the job's row, the routine columns telling a status
    // change since the newest audit row. From a list: the newest audit row with the block or
    // unblock applied; nothing when the job was never audited.
    void GravaAuditoriaJob(OrigemJob origem, AcaoBloqueio acao, int idJob);
    // One schedule audit row, by the logged-in user: from the register, the schedule's row; from
    // a list, the newest audit row of the schedule (its row when there is none) with the
    // schedule's current next run.
    void GravaAuditoriaAgendamento(OrigemJob origem, int idAgendamento);

    // Throws tarvo::Error unless the logged-in user holds ALTERAR of the schedules' routine.
    void exigeAlterar();

private:
    void makeListas();
};

// Makes the program's module on the connection and keeps it with `owner` (the main window),
// which destroys it; the program reaches it through dmServAuto() while it lives.
TdmServAuto &CriaDmServAuto(db::Database &connection, QObject &owner);
// The program's module; nullptr before CriaDmServAuto and after its owner is gone.
TdmServAuto *dmServAuto();
// The module a window works with: the program's, else one of its own on `db` kept in
// `propria` (a window opened without the main window, as in tests).
TdmServAuto &ModuloServAutoDaJanela(db::Database &db, std::unique_ptr<TdmServAuto> &propria);

} // namespace tarvo::salesforce
