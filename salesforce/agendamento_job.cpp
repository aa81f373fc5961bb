#include "salesforce/agendamento_job.h"

#include "framework/db/database.h"
#include "framework/db/server_clock.h"

#include <QSqlQuery>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

std::optional<QTime> horario(const QString &texto)
{
    const QTime t = QTime::fromString(texto.trimmed(), u"H:mm"_s);
    if (!t.isValid())
        return std::nullopt;
    return t;
}

// The moment of that day and time, in the clock `modelo` is given in.
QDateTime momento(const QDateTime &modelo, QDate dia, QTime hora)
{
    QDateTime m = modelo;
    m.setDate(dia);
    m.setTime(hora);
    return m;
}

std::optional<QDateTime> unico(const AgendamentoJob &a, const QDateTime &apos)
{
    if (a.NEXTRUN_JOB.isValid() && a.NEXTRUN_JOB > apos)
        return a.NEXTRUN_JOB;
    return std::nullopt;
}

// The day's first run after `apos`: from `inicio` in steps of `passoMinutos` (0: only `inicio`)
// while still on that day.
std::optional<QDateTime> primeiraNoDia(const QDateTime &apos, QDate dia, QTime inicio,
                                       int passoMinutos)
{
    const QDateTime primeira = momento(apos, dia, inicio);
    if (primeira > apos)
        return primeira;
    if (passoMinutos <= 0)
        return std::nullopt;
    const qint64 passo = qint64(passoMinutos) * 60;
    const qint64 passos = primeira.secsTo(apos) / passo + 1;
    const QDateTime proxima = primeira.addSecs(passos * passo);
    if (proxima.date() != dia)
        return std::nullopt;
    return proxima;
}

int passoEmMinutos(const AgendamentoJob &a)
{
    const int frequencia = a.FREQUENCIA_HORARIO.value_or(0);
    if (a.TIPO_FREQ_HORARIO == u"1"_s)
        return frequencia;
    if (a.TIPO_FREQ_HORARIO == u"2"_s)
        return frequencia * 60;
    return 0;
}

bool porPasso(const AgendamentoJob &a)
{
    return a.TIPO_FREQ_HORARIO == u"1"_s || a.TIPO_FREQ_HORARIO == u"2"_s;
}

// The first day from `dia` on that falls every `dias` days from `base`.
QDate diaDaSerie(QDate base, QDate dia, int dias)
{
    const qint64 resto = ((base.daysTo(dia) % dias) + dias) % dias;
    return resto == 0 ? dia : dia.addDays(dias - resto);
}

std::optional<QDateTime> diario(const AgendamentoJob &a, const QDateTime &apos)
{
    const bool repete = porPasso(a);
    const int passo = passoEmMinutos(a);
    std::optional<QTime> inicio = horario(a.HORARIO_FIXO);
    if (repete && passo <= 0)
        return std::nullopt;
    if (!inicio) {
        if (!repete)
            return std::nullopt;
        inicio = QTime(0, 0);
    }
    const int dias = a.FREQUENCIA_EXECUCAO.value_or(1);
    if (dias < 1)
        return std::nullopt;
    const QDate base = a.LASTRUN_JOB.isValid() ? a.LASTRUN_JOB.date() : apos.date();
    const QDate hoje = diaDaSerie(base, apos.date(), dias);
    if (auto m = primeiraNoDia(apos, hoje, *inicio, passo))
        return m;
    return momento(apos, hoje.addDays(dias), *inicio);
}

std::optional<QDateTime> semanal(const AgendamentoJob &a, const QDateTime &apos)
{
    const std::optional<QTime> hora = horario(a.HORARIO_FIXO);
    if (!hora)
        return std::nullopt;
    // Today when its time is still ahead, up to the same weekday next week.
    for (int i = 0; i <= 7; ++i) {
        const QDate dia = apos.date().addDays(i);
        const QDateTime m = momento(apos, dia, *hora);
        if (a.SEMANAL[dia.dayOfWeek() - 1].trimmed() == u"S"_s && m > apos)
            return m;
    }
    return std::nullopt;
}

std::optional<int> inteiro(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    return v.toInt();
}

} // namespace

std::optional<QDateTime> PRC_AFVC_GETNEXTRUNAGENDA(const AgendamentoJob &agendamento,
                                                   const QDateTime &apos)
{
    const QString tipo = agendamento.TIPO_PERIODICIDADE.trimmed();
    if (tipo == u"0"_s)
        return unico(agendamento, apos);
    if (tipo == u"1"_s)
        return diario(agendamento, apos);
    if (tipo == u"2"_s)
        return semanal(agendamento, apos);
    return std::nullopt;
}

std::optional<AgendamentoJob> LeAgendamentoJob(db::Database &db, int idAgendamento)
{
    QSqlQuery q =
        db.exec(u"SELECT ID_AGENDAMENTO, ID_JOB, TIPO_PERIODICIDADE, FREQUENCIA_EXECUCAO,"
                " TIPO_FREQ_HORARIO, FREQUENCIA_HORARIO, HORARIO_FIXO, SEMANAL_SEG, SEMANAL_TER,"
                " SEMANAL_QUA, SEMANAL_QUI, SEMANAL_SEX, SEMANAL_SAB, SEMANAL_DOM, LASTRUN_JOB,"
                " NEXTRUN_JOB FROM AFVC_AGENDAMENTO_JOB WHERE ID_AGENDAMENTO = ?"_s,
                {idAgendamento});
    if (!q.next())
        return std::nullopt;
    AgendamentoJob a;
    a.ID_AGENDAMENTO = q.value(0).toInt();
    a.ID_JOB = q.value(1).toInt();
    a.TIPO_PERIODICIDADE = q.value(2).toString().trimmed();
    a.FREQUENCIA_EXECUCAO = inteiro(q.value(3));
    a.TIPO_FREQ_HORARIO = q.value(4).toString().trimmed();
    a.FREQUENCIA_HORARIO = inteiro(q.value(5));
    a.HORARIO_FIXO = q.value(6).toString().trimmed();
    for (int i = 0; i < 7; ++i)
        a.SEMANAL[i] = q.value(7 + i).toString().trimmed();
    a.LASTRUN_JOB = q.value(14).toDateTime();
    a.NEXTRUN_JOB = q.value(15).toDateTime();
    return a;
}

PRC_AFVC_GETNEXTRUNAGENDA_Result PRC_AFVC_GETNEXTRUNAGENDA(db::Database &db, int PID_AGENDAMENTO)
{
    const std::optional<AgendamentoJob> a = LeAgendamentoJob(db, PID_AGENDAMENTO);
    if (!a)
        return {};
    return PRC_AFVC_GETNEXTRUNAGENDA_CADASTRO(db, *a);
}

PRC_AFVC_GETNEXTRUNAGENDA_Result PRC_AFVC_GETNEXTRUNAGENDA_CADASTRO(db::Database &db,
                                                                    const AgendamentoJob &agenda)
{
    PRC_AFVC_GETNEXTRUNAGENDA_Result r;
    if (const auto proxima = PRC_AFVC_GETNEXTRUNAGENDA(agenda, db::DataHoraServidor(db)))
        r.NEXTRUN_JOB = *proxima;
    return r;
}

} // namespace tarvo::salesforce
