/*
 * Answers three questions about a job's log: which days of a month have rows, how many of each
 * kind a day has, and the rows themselves. Each query includes its starting midnight and excludes
 * its closing one, so a row at 23:59:59 belongs to its day and one at 00:00 to the day it opens.
 */
#include "salesforce/log_execucao_job.h"

#include "framework/db/database.h"

#include <QDateTime>
#include <QMap>
#include <QSqlQuery>

#include <utility>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

QDateTime inicio(QDate dia)
{
    return QDateTime(dia, QTime(0, 0));
}

} // namespace

QList<QDate> DiasComLogDoJob(db::Database &db, int idJob, int mes, int ano)
{
    // A month such as 13 gives an invalid date and an empty list; December's end rolls over to
    // January through addMonths.
    const QDate primeiro(ano, mes, 1);
    QList<QDate> dias;
    if (!primeiro.isValid())
        return dias;
    QSqlQuery q = db.exec(u"SELECT DT_LOG FROM AFVC_AGENDAMENTO_JOB_LOG WHERE ID_JOB = ?"
                          " AND DT_LOG >= ? AND DT_LOG < ? ORDER BY DT_LOG DESC"_s,
                          {idJob, inicio(primeiro), inicio(primeiro.addMonths(1))});
    while (q.next()) {
        const QDate dia = q.value(0).toDateTime().date();
        // Comparing with the last day is enough because the rows come sorted by time.
        if (dias.isEmpty() || dias.last() != dia)
            dias << dia;
    }
    return dias;
}

db::RowSet PRC_AFVC_CONS_TOT_LOG(db::Database &db, int PID_JOB, QDate PDATA)
{
    QSqlQuery q = db.exec(u"SELECT TIPO, COUNT(*) FROM AFVC_AGENDAMENTO_JOB_LOG WHERE ID_JOB = ?"
                          " AND DT_LOG >= ? AND DT_LOG < ? GROUP BY TIPO"_s,
                          {PID_JOB, inicio(PDATA), inicio(PDATA.addDays(1))});
    int total = 0;
    QMap<QString, int> porTipo;
    while (q.next()) {
        // Adds instead of assigning, as codes that differ only in padding fall together once
        // trimmed.
        porTipo[q.value(0).toString().trimmed()] += q.value(1).toInt();
        total += q.value(1).toInt();
    }
    db::RowSet r;
    r.columns = QStringList{u"TIPO"_s, u"TOT_REG"_s};
    if (total == 0)
        return r;
    r.rows << QVariantList{u"TOTAL"_s, total};
    // Other codes count only in the total: 5 S, 2 E and 1 unlisted give TOTAL 8, SUCESSO 5, ERRO
    // 2.
    for (const auto &[codigo, nome] :
         {std::pair{u"S"_s, u"SUCESSO"_s}, std::pair{u"E"_s, u"ERRO"_s},
          std::pair{u"A"_s, u"ALERTA"_s}})
        if (porTipo.value(codigo) > 0)
            r.rows << QVariantList{nome, porTipo.value(codigo)};
    return r;
}

db::RowSet PRC_AFVC_CONS_LOGEXEC_AGENDAMENTO(db::Database &db, int PID_JOB, QDate PDATA)
{
    QSqlQuery q = db.exec(u"SELECT TIPO, DT_LOG, ID_PDA, TEMPO_DURACAO, TEXTO_LOG, ID_JOB"
                          " FROM AFVC_AGENDAMENTO_JOB_LOG WHERE ID_JOB = ? AND DT_LOG >= ?"
                          " AND DT_LOG < ? ORDER BY DT_LOG, ID_LOG"_s,
                          {PID_JOB, inicio(PDATA), inicio(PDATA.addDays(1))});
    return db::RowSet::fromQuery(q);
}

} // namespace tarvo::salesforce
