#pragma once

// The connector service's execution log of a job (AFVC_AGENDAMENTO_JOB_LOG), read by day for
// the log window. Days are ranges of time computed here and bound, the same on both engines.

#include "framework/db/row_set.h"

#include <QDate>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

// The days of the month with log rows of the job, newest first.
QList<QDate> DiasComLogDoJob(db::Database &db, int idJob, int mes, int ano);

// The day's counts of the job's log rows: TIPO ("TOTAL", "SUCESSO", "ERRO", "ALERTA") and
// TOT_REG, a row for each kind that has rows, "TOTAL" first.
db::RowSet PRC_AFVC_CONS_TOT_LOG(db::Database &db, int PID_JOB, QDate PDATA);

// The day's log rows of the job in time order: TIPO, DT_LOG, ID_PDA, TEMPO_DURACAO, TEXTO_LOG,
// ID_JOB.
db::RowSet PRC_AFVC_CONS_LOGEXEC_AGENDAMENTO(db::Database &db, int PID_JOB, QDate PDATA);

} // namespace tarvo::salesforce
