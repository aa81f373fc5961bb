#pragma once

// The schedule register's rules: the checks of a save, the columns each kind of schedule
// stores, the recomputed next run of a changed schedule, and the save and deletions, each in
// one transaction with the job's row locked so that a job the executor started is never
// changed under it.

#include "salesforce/agendamento_job.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

// A refused save: the message and the column whose field takes the focus.
struct RecusaAgendamento {
    QString mensagem;
    QString campo;
};

// Daily schedules repeat within the day by minutes ('1') or hours ('2'); otherwise they run at
// the fixed time.
bool AgendamentoPorFrequencia(const AgendamentoJob &a);

// The checks of a save, in the register's order; a new schedule's next run against the
// server's clock.
std::optional<RecusaAgendamento> ValidaAgendamento(db::Database &db, const AgendamentoJob &a,
                                                   bool novo);

// The schedule with the columns its kind does not use emptied.
AgendamentoJob FormaGravadaAgendamento(AgendamentoJob a);

// For a changed schedule that is not a single run: the next run its edited fields give, when it
// differs from the stored one (the register asks whether to apply it).
std::optional<QDateTime> NextRunRecalculado(db::Database &db, const AgendamentoJob &a);

struct ResultadoGravaAgendamento {
    int ID_AGENDAMENTO = 0;
    std::optional<QString> recusa; // the job is running: nothing was written
};

// Stores the schedule (new when ID_AGENDAMENTO is 0) in its stored form, then its audit row with
// the real key, in one transaction. Throws tarvo::Error for a refused check (as
// ValidaAgendamento answers it) or a database failure; nothing is then written.
ResultadoGravaAgendamento GravaAgendamento(db::Database &db, const AgendamentoJob &a);

// Deletes the schedule; the refusal when its job is running.
std::optional<QString> ExcluiAgendamento(db::Database &db, int idAgendamento);

// Deletes the job; the refusal when it is running or still has schedules.
std::optional<QString> ExcluiJob(db::Database &db, int idJob);
QString mensagemJobComAgendamentos(); // "Job já possui vínculo com agendamento(s). …"

// The register's list: the search options "ID Agendamento", "ID Job", "Nome Job".
enum class CampoPesquisaAgendamento { IdAgendamento, IdJob, NomeJob };

struct PesquisaCadAgendamento {
    CampoPesquisaAgendamento campo = CampoPesquisaAgendamento::IdAgendamento;
    QString texto;
    bool porSemelhanca = true;     // contained anywhere; otherwise equal
    bool todosRegistros = false;   // no filter on the text
    std::optional<int> codAlerta;  // the alert wizard lists its alert's job only
};

struct LinhaCadAgendamento {
    int ID_AGENDAMENTO = 0;
    int ID_JOB = 0;
    QString NOME;
    QDateTime LASTRUN_JOB;
    QDateTime NEXTRUN_JOB;
};

// The schedules and their jobs matching the search, by schedule key; every typed value bound.
std::vector<LinhaCadAgendamento> ListaCadAgendamentos(db::Database &db,
                                                      const PesquisaCadAgendamento &p);

} // namespace tarvo::salesforce
