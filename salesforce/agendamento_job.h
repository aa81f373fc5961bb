#pragma once

// A job's schedule (AFVC_AGENDAMENTO_JOB) and the rule that turns it into its next run: the
// connector service runs a job when one of its schedules' NEXTRUN_JOB is due, and this program
// sets that moment when a blocked job is released.

#include <QDateTime>
#include <QString>
#include <QTime>

#include <array>
#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

struct AgendamentoJob {
    int ID_AGENDAMENTO = 0;
    int ID_JOB = 0;
    QString TIPO_PERIODICIDADE;             // "0" once, "1" daily, "2" weekly
    std::optional<int> FREQUENCIA_EXECUCAO; // daily: every so many days (at least 1)
    QString TIPO_FREQ_HORARIO;              // "1" minutes, "2" hours, "3" or empty: fixed time
    std::optional<int> FREQUENCIA_HORARIO;  // the step of "1" and "2"
    QString HORARIO_FIXO;                   // "hh:mm"
    // Monday to Sunday, "S" when a weekly schedule runs that day.
    std::array<QString, 7> SEMANAL;
    QDateTime LASTRUN_JOB;
    QDateTime NEXTRUN_JOB;
};

// The schedule's row; nullopt when there is none.
std::optional<AgendamentoJob> LeAgendamentoJob(db::Database &db, int idAgendamento);

// The first moment strictly after `apos` at which the schedule lets its job run; nullopt when it
// never will (a single run already past, a week without days, an unreadable time or step).
// A daily schedule by minutes or hours runs from HORARIO_FIXO (midnight when empty) in steps to
// the end of that day; with FREQUENCIA_EXECUCAO above 1 it runs every so many days counted
// from its last run's day (from `apos`'s day when it never ran).
std::optional<QDateTime> PRC_AFVC_GETNEXTRUNAGENDA(const AgendamentoJob &agendamento,
                                                   const QDateTime &apos);

struct PRC_AFVC_GETNEXTRUNAGENDA_Result {
    QDateTime NEXTRUN_JOB; // null when the schedule will not run again
};

// The stored schedule's next run after the server's current time; a null result for an unknown
// schedule.
PRC_AFVC_GETNEXTRUNAGENDA_Result PRC_AFVC_GETNEXTRUNAGENDA(db::Database &db, int PID_AGENDAMENTO);

// The next run after the server's current time of a schedule as the register is editing it,
// by the same rule as a stored one; null when it will not run again.
PRC_AFVC_GETNEXTRUNAGENDA_Result PRC_AFVC_GETNEXTRUNAGENDA_CADASTRO(db::Database &db,
                                                                    const AgendamentoJob &agenda);

} // namespace tarvo::salesforce
