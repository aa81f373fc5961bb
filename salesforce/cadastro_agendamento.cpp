/*
 * Checks, stores, lists and deletes job schedules, and deletes jobs. A save validates the schedule
 * as typed, reduces it to the columns its kind uses, then writes the row and its audit record in
 * one transaction. The save and both deletions first lock the job's row through travaJobParado and
 * give up with a message when the job is running. Their database work sits in a lambda that may
 * run more than once, so each attempt must set its results afresh. The list builds its SQL from
 * fixed pieces and binds the typed values in the order of their placeholders.
 */
#include "salesforce/cadastro_agendamento.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/row_lock.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "salesforce/tdm_serv_auto.h"

#include <QSqlQuery>

#include <algorithm>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

QVariant nulo(QMetaType::Type tipo)
{
    return QVariant(QMetaType(tipo));
}

// An absent number becomes a typed SQL null, while zero is bound as a real 0.
QVariant inteiro(const std::optional<int> &v)
{
    return v ? QVariant(*v) : nulo(QMetaType::Int);
}

QVariant texto(const QString &v)
{
    return v.isEmpty() ? nulo(QMetaType::QString) : QVariant(v);
}

QVariant momento(const QDateTime &v)
{
    return v.isValid() ? QVariant(v) : nulo(QMetaType::QDateTime);
}

// The job's row locked; the refusal when it runs (nothing when there is no such job).
std::optional<QString> travaJobParado(db::Database &db, int idJob)
{
    QSqlQuery q =
        db::lockRows(db, u"SELECT STATUS_JOB, NOME FROM AFVC_JOB WHERE ID_JOB = ?"_s, {idJob});
    if (q.next() && q.value(0).toString().trimmed() == u"2"_s)
        return mensagemJobEmExecucao(q.value(1).toString().trimmed());
    return std::nullopt;
}

// The order must match kColunas exactly, because both the INSERT and the UPDATE bind by position:
// six fields, the weekdays from Monday to Sunday, then the next run. A weekday holding anything
// but "S" is stored as "N".
QVariantList valores(const AgendamentoJob &a)
{
    QVariantList v{a.ID_JOB,
                   a.TIPO_PERIODICIDADE,
                   inteiro(a.FREQUENCIA_EXECUCAO),
                   texto(a.TIPO_FREQ_HORARIO),
                   inteiro(a.FREQUENCIA_HORARIO),
                   texto(a.HORARIO_FIXO)};
    for (const QString &dia : a.SEMANAL)
        v.append(dia == u"S"_s ? u"S"_s : u"N"_s);
    v.append(momento(a.NEXTRUN_JOB));
    return v;
}

// Both statements of gravaLinha share this list. A column added here also needs a value in valores
// and another placeholder in the INSERT.
const QString kColunas = u"ID_JOB, TIPO_PERIODICIDADE, FREQUENCIA_EXECUCAO, TIPO_FREQ_HORARIO,"
                         " FREQUENCIA_HORARIO, HORARIO_FIXO, SEMANAL_SEG, SEMANAL_TER,"
                         " SEMANAL_QUA, SEMANAL_QUI, SEMANAL_SEX, SEMANAL_SAB, SEMANAL_DOM,"
                         " NEXTRUN_JOB"_s;

int gravaLinha(db::Database &db, const AgendamentoJob &a)
{
    if (a.ID_AGENDAMENTO > 0) {
        QString sets = kColunas;
        // Each comma gains a placeholder before it, turning "ID_JOB, NOME" into "ID_JOB = ?,
        // NOME"; the last column has no comma, so its " = ?" comes with the WHERE text below.
        sets.replace(u","_s, u" = ?,"_s);
        db.write(u"UPDATE AFVC_AGENDAMENTO_JOB SET "_s + sets +
                     u" = ? WHERE ID_AGENDAMENTO = ?"_s,
                 valores(a) + QVariantList{a.ID_AGENDAMENTO});
        return a.ID_AGENDAMENTO;
    }
    QSqlQuery q = db.exec(u"INSERT INTO AFVC_AGENDAMENTO_JOB ("_s + kColunas +
                              u") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
                              " RETURNING ID_AGENDAMENTO"_s,
                          valores(a));
    q.next();
    return q.value(0).toInt();
}

} // namespace

bool AgendamentoPorFrequencia(const AgendamentoJob &a)
{
    return a.TIPO_PERIODICIDADE == u"1"_s &&
           (a.TIPO_FREQ_HORARIO == u"1"_s || a.TIPO_FREQ_HORARIO == u"2"_s);
}

// Answers the first check that fails, so the order decides which message and field the user sees.
// The checks read the fields as typed, before FormaGravadaAgendamento empties any of them.
std::optional<RecusaAgendamento> ValidaAgendamento(db::Database &db, const AgendamentoJob &a,
                                                   bool novo)
{
    if (a.ID_JOB <= 0)
        return RecusaAgendamento{u"Informe o Job para agendamento!"_s, u"ID_JOB"_s};
    if (novo && !a.NEXTRUN_JOB.isValid())
        return RecusaAgendamento{u"Preencha Data e Hora do Next Run!"_s, u"NEXTRUN_JOB"_s};
    // Only a new schedule is held to the clock, so an existing one can be edited after its next
    // run has passed. A time equal to the server's is still accepted.
    if (novo && a.NEXTRUN_JOB < db::DataHoraServidor(db))
        return RecusaAgendamento{u"Next Run informado já expirou. Informe um valor futuro válido!"_s,
                                 u"NEXTRUN_JOB"_s};
    // True when no fixed time was given, blanks counting as none.
    const bool fixo = a.HORARIO_FIXO.trimmed().isEmpty();
    // A daily schedule with TIPO_FREQ_HORARIO "2", FREQUENCIA_EXECUCAO 1 and FREQUENCIA_HORARIO 4
    // passes here without a fixed time. With TIPO_FREQ_HORARIO empty it takes the other branch and
    // needs one. A single run ("0") meets neither demand.
    if (AgendamentoPorFrequencia(a)) {
        if (a.FREQUENCIA_EXECUCAO.value_or(0) <= 0)
            return RecusaAgendamento{u"Informe a frequência de execução!"_s,
                                     u"FREQUENCIA_EXECUCAO"_s};
        if (a.FREQUENCIA_HORARIO.value_or(0) <= 0)
            return RecusaAgendamento{u"Informe a frequência de horário!"_s,
                                     u"FREQUENCIA_HORARIO"_s};
    } else if ((a.TIPO_PERIODICIDADE == u"1"_s || a.TIPO_PERIODICIDADE == u"2"_s) && fixo) {
        return RecusaAgendamento{u"Informe o horário fixo para execução!"_s, u"HORARIO_FIXO"_s};
    }
    if (a.TIPO_PERIODICIDADE == u"2"_s &&
        std::none_of(a.SEMANAL.begin(), a.SEMANAL.end(), [](const QString &d) { return d == u"S"_s; }))
        return RecusaAgendamento{u"Informe ao menos um dia para execução semanal!"_s,
                                 u"SEMANAL_SEG"_s};
    return std::nullopt;
}

// Works on its own copy, so the caller's fields stay as typed. Values left over from another kind
// of schedule are dropped, for example a weekly schedule's day ticks after it is changed to daily.
AgendamentoJob FormaGravadaAgendamento(AgendamentoJob a)
{
    if (a.TIPO_PERIODICIDADE == u"0"_s) {
        a.FREQUENCIA_EXECUCAO.reset();
        a.HORARIO_FIXO.clear();
        a.TIPO_FREQ_HORARIO.clear();
        a.FREQUENCIA_HORARIO.reset();
    } else if (a.TIPO_PERIODICIDADE == u"1"_s) {
        if (a.TIPO_FREQ_HORARIO.isEmpty())
            a.FREQUENCIA_HORARIO.reset();
    } else if (a.TIPO_PERIODICIDADE == u"2"_s) {
        a.FREQUENCIA_EXECUCAO.reset();
        a.FREQUENCIA_HORARIO.reset();
        // A weekly schedule runs at its fixed time, so the hourly kind is set to "3" whatever was
        // chosen before.
        a.TIPO_FREQ_HORARIO = u"3"_s;
    }
    // A single run and a daily schedule run on no weekday.
    if (a.TIPO_PERIODICIDADE != u"2"_s)
        a.SEMANAL.fill(u"N"_s);
    return a;
}

std::optional<QDateTime> NextRunRecalculado(db::Database &db, const AgendamentoJob &a)
{
    if (a.ID_AGENDAMENTO <= 0 || a.TIPO_PERIODICIDADE == u"0"_s)
        return std::nullopt;
    // The calculation gets the stored form, so leftovers of another kind cannot affect the
    // proposed date. Nothing is written here; the caller decides whether to use the result.
    const QDateTime proxima =
        PRC_AFVC_GETNEXTRUNAGENDA_CADASTRO(db, FormaGravadaAgendamento(a)).NEXTRUN_JOB;
    if (proxima == a.NEXTRUN_JOB)
        return std::nullopt;
    return proxima;
}

ResultadoGravaAgendamento GravaAgendamento(db::Database &db, const AgendamentoJob &a)
{
    // Validation stays outside the retried block: a refused check throws before any transaction
    // opens. A key of zero or less counts as a new schedule.
    if (const auto recusa = ValidaAgendamento(db, a, a.ID_AGENDAMENTO <= 0))
        throw Error(recusa->mensagem);
    const AgendamentoJob gravado = FormaGravadaAgendamento(a);
    ResultadoGravaAgendamento r;
    db::runWithRetries(db, [&] {
        // A repeated attempt must not keep the key or refusal of the one before it.
        r = {};
        db::Transaction tx(db);
        // Returning before the commit leaves nothing written, and the refusal reaches the caller
        // in the result instead of as an exception.
        if ((r.recusa = travaJobParado(db, gravado.ID_JOB)))
            return;
        r.ID_AGENDAMENTO = gravaLinha(db, gravado);
        // Audited after the store, so the row names the schedule's real key.
        TdmServAuto(db).GravaAuditoriaAgendamento(OrigemJob::CadastroJobs, r.ID_AGENDAMENTO);
        tx.commit();
    });
    return r;
}

std::optional<QString> ExcluiAgendamento(db::Database &db, int idAgendamento)
{
    std::optional<QString> recusa;
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        // The schedule's job has to be looked up first, since the lock is taken on the job's row
        // and not on the schedule's.
        const int job = db.scalar(u"SELECT ID_JOB FROM AFVC_AGENDAMENTO_JOB"
                                  " WHERE ID_AGENDAMENTO = ?"_s,
                                  {idAgendamento})
                            .toInt();
        if ((recusa = travaJobParado(db, job)))
            return;
        db.write(u"DELETE FROM AFVC_AGENDAMENTO_JOB WHERE ID_AGENDAMENTO = ?"_s, {idAgendamento});
        tx.commit();
    });
    return recusa;
}

QString mensagemJobComAgendamentos()
{
    return u"Job já possui vínculo com agendamento(s). Exclusão não permitida!"_s;
}

std::optional<QString> ExcluiJob(db::Database &db, int idJob)
{
    std::optional<QString> recusa;
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        if ((recusa = travaJobParado(db, idJob)))
            return;
        // Counted while the job's row is locked. GravaAgendamento takes the same lock, so it
        // cannot add a schedule between this count and the deletion.
        if (db.scalar(u"SELECT COUNT(*) FROM AFVC_AGENDAMENTO_JOB WHERE ID_JOB = ?"_s, {idJob})
                .toInt() > 0) {
            recusa = mensagemJobComAgendamentos();
            return;
        }
        db.write(u"DELETE FROM AFVC_JOB WHERE ID_JOB = ?"_s, {idJob});
        tx.commit();
    });
    return recusa;
}

namespace {

// The filter of the search text on its column: contained anywhere or equal. A key searched
// for equality with text that is no number matches nothing.
QString filtroPesquisa(const PesquisaCadAgendamento &p, QVariantList &params)
{
    const bool nome = p.campo == CampoPesquisaAgendamento::NomeJob;
    const QString coluna = p.campo == CampoPesquisaAgendamento::IdAgendamento
                               ? u"AG.ID_AGENDAMENTO"_s
                               : (nome ? u"J.NOME"_s : u"AG.ID_JOB"_s);
    if (p.porSemelhanca) {
        // Keys are compared as text, so searching for "12" finds 12, 120 and 312. Names are
        // upper-cased on both sides here, whereas the equality search below compares them as
        // typed.
        params << db::likeContains(nome ? p.texto.toUpper() : p.texto);
        return (nome ? u"UPPER(J.NOME)"_s : u"CAST("_s + coluna + u" AS VARCHAR(12))"_s) +
               db::likeOperator();
    }
    if (nome) {
        params << p.texto;
        return coluna + u" = ?"_s;
    }
    bool numero = false;
    const int chave = p.texto.toInt(&numero);
    // A number too large for an int also ends here. No parameter is added, which keeps the later
    // placeholders aligned.
    if (!numero)
        return u"1 = 0"_s;
    params << chave;
    return coluna + u" = ?"_s;
}

} // namespace

std::vector<LinhaCadAgendamento> ListaCadAgendamentos(db::Database &db,
                                                      const PesquisaCadAgendamento &p)
{
    QString sql = u"SELECT AG.ID_AGENDAMENTO, AG.ID_JOB, J.NOME, AG.LASTRUN_JOB, AG.NEXTRUN_JOB"
                  " FROM AFVC_AGENDAMENTO_JOB AG INNER JOIN AFVC_JOB J ON J.ID_JOB = AG.ID_JOB"
                  " WHERE 1 = 1"_s;
    QVariantList params;
    if (!p.todosRegistros)
        sql += u" AND "_s + filtroPesquisa(p, params);
    // Applies even when all records are asked for, and its value must follow the text filter's in
    // params because its placeholder comes later.
    if (p.codAlerta) {
        sql += u" AND J.COD_ALERTA = ?"_s;
        params << *p.codAlerta;
    }
    QSqlQuery q = db.exec(sql + u" ORDER BY AG.ID_AGENDAMENTO"_s, params);
    std::vector<LinhaCadAgendamento> linhas;
    while (q.next())
        linhas.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(),
                          q.value(3).toDateTime(), q.value(4).toDateTime()});
    return linhas;
}

} // namespace tarvo::salesforce
