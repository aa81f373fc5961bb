#pragma once

// The schedules with their jobs, as the schedules window lists them.

#include "framework/db/row_set.h"

#include <QDate>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

// 0 and an empty optional do not filter.
struct PRC_AFVC_CONS_AGENDAMENTOS_Args {
    QString PSEMELHANCA = QStringLiteral("N"); // "S": the name anywhere in the job's; "N": equal
    int PID_JOB = 0;
    std::optional<QString> PNOME;
    std::optional<QString> PTIPO_JOB;     // "1" .. "5"
    std::optional<QString> PSITUACAO_JOB; // "1" active, "2" inactive
    int PID_AGENDAMENTO = 0;
};

// One row per schedule, by job and schedule: ID_AGENDAMENTO, ID_JOB, NOME, TRAD_TIPO_JOB,
// TRAD_SITUACAO_JOB, TRAD_STATUS_JOB, TRAD_TIPO_PERIODICIDADE, FREQUENCIA_EXECUCAO,
// HORARIO_FIXO, FREQUENCIA_HORARIO, TRAD_TIPO_FREQ_HORARIO, SEMANAL_SEG .. SEMANAL_DOM,
// TRAD_SEMANAL_SEG .. TRAD_SEMANAL_DOM, LASTRUN_JOB, NEXTRUN_JOB, STATUS_JOB,
// TIPO_PERIODICIDADE, TIPO_FREQ_HORARIO, TIPO_JOB, SITUACAO_JOB.
db::RowSet PRC_AFVC_CONS_AGENDAMENTOS(db::Database &db, const PRC_AFVC_CONS_AGENDAMENTOS_Args &a);

// The job's schedule audit rows (of one schedule when given), oldest first: the columns of
// AFVC_AGENDAMENTO_JOB_AUDITORIA and TRAD_TIPO_PERIODICIDADE, TRAD_TIPO_FREQ_HORARIO.
db::RowSet PRC_AFVC_CONS_AGENDAMENTO_AUDITORIA(db::Database &db, int PID_JOB,
                                               std::optional<int> PID_AGENDAMENTO);

// The job's audit rows, oldest first: the columns of AFVC_JOB_AUDITORIA, TRAD_TIPO_JOB (load,
// distribution and capture only), TRAD_SITUACAO_JOB, TRAD_STATUS_JOB and the names
// NOME_SEGMENTO, NOME_ESTRUTURA, NOME_PDA_SUPERIOR (the company's handheld's MODELO),
// NOME_PROCESSO_GET, NOME_PROCESSO_PUT.
db::RowSet AuditoriaDoJob(db::Database &db, int company, int idJob);

// The monitor's list: the schedules whose next run (PTIPO_DATA 0) or last run (1) falls on the
// day, by that moment and schedule. The columns of PRC_AFVC_CONS_AGENDAMENTOS and the job's
// DT_CRIACAO, DT_ALTERACAO, keys and counters with NOME_SEGMENTO, NOME_ESTRUTURA,
// NOME_PDA_SUPERIOR (the company's handheld's MODELO), NOME_PROCESSO_GET, NOME_PROCESSO_PUT.
db::RowSet PRC_AFVC_CONS_MONITORAMENTO(db::Database &db, int company, QDate PDATA_BASE,
                                       int PTIPO_DATA);

} // namespace tarvo::salesforce
