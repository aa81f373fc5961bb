/*
 * Answers the questions of a branch's e-commerce management pages straight from the database:
 * which branches can be chosen, what they sold, which integration processes exist and whether
 * these have a job and a schedule. The sales figures share one order filter and periods counted
 * back from the server's date. The job check starts at the branch's parameter row, whose
 * TIPO_INTEGRACAO selects the processes, and then follows each process to its job and that job's
 * schedule. The statements written here only select; results are not kept between calls.
 */
#include "integrations/gerenciamento_ecommerce.h"

#include "framework/app/lookup_query.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"

#include <QDate>
#include <QHash>
#include <QSqlQuery>

namespace tarvo::integrations {

using namespace Qt::StringLiterals;

namespace {

// A null column comes out as an empty string.
QString textoLoja(const QSqlQuery &q, int i)
{
    return q.value(i).toString().trimmed();
}

// Blank means invalid, null or only spaces. The number 0 is a value, since its text is "0".
bool semValorLoja(const QVariant &v)
{
    return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty();
}

bool filialDaLoja(db::Database &db, int empresa, const QVariant &filial)
{
    // Without this test toInt() would turn a blank into 0 and the query would look for branch 0.
    if (semValorLoja(filial))
        return false;
    return db.exec(u"SELECT 1 FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                   {empresa, filial.toInt()})
        .next();
}

// The end is excluded, so an order at any time of the last day counts without naming that day's
// last instant.
struct PeriodoLoja {
    QDateTime inicio, fim; // [inicio, fim)
};

// `dias` includes today. With today 10 March and 7 days, the period runs from 4 March 00:00 up to,
// not including, 11 March 00:00: the 4th to the 10th.
PeriodoLoja ultimosDias(const QDate &hoje, int dias)
{
    return {QDateTime(hoje.addDays(1 - dias), QTime(0, 0)), QDateTime(hoje.addDays(1), QTime(0, 0))};
}

// The branch's orders of the period, read along the company's date index.
const QString kPedidosDoPeriodo = u" FROM PV_PEDIDO P WHERE P.COD_EMP = ? AND P.DATA >= ? AND"
                                  " P.DATA < ? AND P.COD_DIV = ? AND P.SITUACAO <> 'C'"_s;

// Two statements on purpose: joined to its items, an order of 100.00 with three items would add
// 300.00 to the value. Both use the same conditions, so a change to kPedidosDoPeriodo must be
// repeated in the item query.
void leResumo(db::Database &db, int empresa, int filial, const PeriodoLoja &p, double &valor,
              qint64 &clientes, qint64 &produtos)
{
    // The values are bound by position: company, start, end, branch, in the order of the question
    // marks in kPedidosDoPeriodo. SUM over no orders is null, which COALESCE turns into 0.
    QSqlQuery q = db.exec(u"SELECT COALESCE(SUM(P.VR_PEDIDO), 0), COUNT(DISTINCT P.COD_CLI)"_s +
                              kPedidosDoPeriodo,
                          {empresa, p.inicio, p.fim, filial});
    if (q.next()) {
        valor = ArredondaValor(q.value(0).toDouble(), 2);
        clientes = q.value(1).toLongLong();
    }
    // CROSS JOIN keeps SQLite on the period's orders first.
    QSqlQuery i = db.exec(
        u"SELECT COUNT(DISTINCT I.COD_PROD) FROM PV_PEDIDO P CROSS JOIN PV_PED_ITEM I"
        " WHERE P.COD_EMP = ? AND P.DATA >= ? AND P.DATA < ? AND P.COD_DIV = ? AND"
        " P.SITUACAO <> 'C' AND I.COD_EMP = P.COD_EMP AND I.COD_PED = P.COD_PED"_s,
        {empresa, p.inicio, p.fim, filial});
    // Counts different products, not quantities: a product on five orders counts once.
    produtos = i.next() ? i.value(0).toLongLong() : 0;
}

} // namespace

// Built once, so the returned reference stays valid. The words are compared with
// PARAMETROADICIONAL in the queries below and must match what is stored there.
const QStringList &TiposJobEcommerce()
{
    static const QStringList t{u"categoria"_s, u"produto"_s, u"estoque"_s, u"pedido"_s,
                               u"notafiscal"_s};
    return t;
}

// FilialDoItem reads the code back from this text, so the code must stay in front of the first
// "-".
QString FilialEcommerce::texto() const
{
    return app::zeroFilled(COD_DIV, 3) + u"-"_s + RAZAO_SOCIAL;
}

QList<FilialEcommerce> FiliaisEcommerce(db::Database &db, int empresa, int usuario)
{
    const app::LookupScope scope = app::lookupScope(db, empresa, usuario);
    // The inner join leaves out branches without a parameter row, and DISTINCT lists a branch once
    // even if several active rows match it.
    app::LookupQuery query(u"SELECT DISTINCT D.COD_DIV, D.RAZAO_SOCIAL FROM TDIVISAO D"
                           " INNER JOIN TCONFIG_ECOMM C ON C.COD_EMP = D.COD_EMP AND"
                           " C.COD_DIV = D.COD_DIV"_s);
    query.where(u"D.COD_EMP = ?"_s, {empresa}).where(u"C.ATIVO = 'S'"_s);
    // The restriction is added only for the flag "S"; with any other value the user gets all the
    // company's active branches.
    if (app::trimmedFlag(scope.habVisFil) == u"S"_s)
        app::restrictToVisibleBranches(query, u"D.COD_DIV"_s, scope);
    query.orderBy(u"D.COD_DIV"_s);
    QList<FilialEcommerce> r;
    const db::RowSet linhas = query.open(db);
    for (int i = 0; i < linhas.size(); ++i)
        r.append({linhas.value(i, u"COD_DIV"_s).toInt(),
                  linhas.value(i, u"RAZAO_SOCIAL"_s).toString().trimmed()});
    return r;
}

// Only the first "-" separates, so "007-SUL-CENTRO" gives 7. Text without a "-" is read whole, so
// "7" also gives 7, and text that is not a number gives 0.
int FilialDoItem(const QString &item)
{
    return item.section(u'-', 0, 0).trimmed().toInt();
}

// ATIVO is not tested here, so an inactive branch's row is returned too, unlike in
// FiliaisEcommerce.
std::optional<ParametroGerenciamento> LeParametroGerenciamento(db::Database &db, int empresa,
                                                               int filial)
{
    QSqlQuery q = db.exec(u"SELECT COD_DIV, COD_PROVEDOR, TIPO_INTEGRACAO FROM TCONFIG_ECOMM"
                          " WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                          {empresa, filial});
    if (!q.next())
        return std::nullopt;
    // TIPO_INTEGRACAO is read as text and trimmed before conversion, so surrounding spaces do no
    // harm; blank or non-numeric text gives 0.
    return ParametroGerenciamento{q.value(0).toInt(), q.value(1).toInt(),
                                  q.value(2).toString().trimmed().toInt()};
}

DadosVendasEcommerce PRC_EC_GET_DASHDADOSVENDAS(db::Database &db, int empresa, int filial)
{
    // Read once for both periods, so they end on the same day even if midnight passes between the
    // queries.
    const QDate hoje = db.serverDateTime().date();
    DadosVendasEcommerce d;
    leResumo(db, empresa, filial, ultimosDias(hoje, 7), d.VLRVDA_7, d.CLIPSTV_7, d.PRODPSTV_7);
    leResumo(db, empresa, filial, ultimosDias(hoje, 30), d.VLRVDA_30, d.CLIPSTV_30,
             d.PRODPSTV_30);
    return d;
}

QList<VendaDiaEcommerce> PRC_EC_GET_DASHGRAF_EVOL_VDAS30(db::Database &db, int empresa,
                                                         int filial)
{
    const QDate hoje = db.serverDateTime().date();
    const PeriodoLoja p = ultimosDias(hoje, 30);
    QHash<QDate, double> porDia;
    QSqlQuery q = db.exec(u"SELECT P.DATA, P.VR_PEDIDO"_s + kPedidosDoPeriodo,
                          {empresa, p.inicio, p.fim, filial});
    // The orders are added up by calendar day, dropping the time of DATA. Rounding waits until the
    // day's sum is complete, so it does not build up order by order.
    while (q.next())
        porDia[q.value(0).toDateTime().date()] += q.value(1).toDouble();
    QList<VendaDiaEcommerce> r;
    // Walks the calendar rather than the orders, so there are always 30 rows: with today 30 April,
    // from 01/04 to 30/04. value() gives 0 for a day missing from the hash.
    for (QDate d = p.inicio.date(); d <= hoje; d = d.addDays(1))
        r.append({d.toString(u"dd/MM/yyyy"_s), ArredondaValor(porDia.value(d), 2)});
    return r;
}

QList<ProcessoIntegracaoEcommerce> PRC_ECTRAY_GETDADOS_GERENC(db::Database &db, int tipoExecucao,
                                                              const QString &tipoJob)
{
    QSqlQuery q = db.exec(u"SELECT D.NOME, D.COMANDOEXECUCAO, D.PARAMETROADICIONAL, P.NOME,"
                          " P.ID_INTEGRACAO FROM AFVC_PROCESSOINTEGRACAO P INNER JOIN"
                          " AFVC_DATASETEXTERNO D ON D.ID_DATASETEXT = P.ID_DATASETEXT"
                          " WHERE P.TIPO_EXEC = ? AND D.PARAMETROADICIONAL = ?"
                          " ORDER BY P.ID_INTEGRACAO"_s,
                          {tipoExecucao, tipoJob});
    QList<ProcessoIntegracaoEcommerce> r;
    // Columns are read by index because two of them are called NOME, the dataset's and the
    // process's. Their order must follow the fields of ProcessoIntegracaoEcommerce.
    while (q.next())
        r.append({textoLoja(q, 0), textoLoja(q, 1), textoLoja(q, 2), textoLoja(q, 3), q.value(4).toInt()});
    return r;
}

QList<ValidacaoJobEcommerce> PRC_EC_VALIDA_JOBS_OBG(db::Database &db, int empresa, int filial,
                                                    const QString &tipoJob)
{
    QList<ValidacaoJobEcommerce> r;
    const auto parametro = LeParametroGerenciamento(db, empresa, filial);
    // An empty list means that the branch has no parameters or is not the company's, which differs
    // from the single "N" row given when no process exists. The query below depends on this
    // return, since it dereferences `parametro`.
    if (!parametro || !filialDaLoja(db, empresa, filial))
        return r;
    // The newest active job of the branch for each process, and whether it has a schedule
    // with a next run.
    QSqlQuery q = db.exec(
        u"SELECT P.ID_INTEGRACAO, P.NOME, P.TIPO_EXEC, D.ID_DATASETEXT, D.TIPO_DATASETEXTERNO,"
        " D.COMANDOEXECUCAO, D.PARAMETROADICIONAL,"
        " (SELECT MAX(J.ID_JOB) FROM AFVC_JOB J WHERE J.TIPO_JOB = '5' AND J.COD_DIV_INTEG = ?"
        "  AND J.ID_INTEGRACAO = P.ID_INTEGRACAO AND J.SITUACAO_JOB = '1')"
        " FROM AFVC_PROCESSOINTEGRACAO P INNER JOIN AFVC_DATASETEXTERNO D ON"
        " D.ID_DATASETEXT = P.ID_DATASETEXT WHERE P.TIPO_EXEC = ? AND D.PARAMETROADICIONAL = ?"
        " ORDER BY P.ID_INTEGRACAO"_s,
        {filial, parametro->TIPO_INTEGRACAO, tipoJob});
    while (q.next()) {
        // Filled by position, so the selected columns must keep the order of the struct's first
        // seven fields; the flags and messages are set afterwards.
        ValidacaoJobEcommerce v{q.value(0).toInt(), textoLoja(q, 1), q.value(2).toInt(),
                                q.value(3).toInt(), q.value(4).toInt(), textoLoja(q, 5), textoLoja(q, 6)};
        // MAX over no jobs is null and becomes 0, so 0 stands for no active job.
        const int job = q.value(7).toInt();
        v.JOB_FLAG = job > 0 ? u"S"_s : u"N"_s;
        v.SITUACAO_JOB = job > 0 ? u"1"_s : QString();
        v.JOB_MSG = job > 0 ? u"Job ativa configurada"_s : u"Job ativa não encontrada"_s;
        // Only the job chosen above is looked at. If active jobs 12 and 15 serve the process and
        // only 12 has a next run, 15 is taken: JOB_FLAG is "S" and AGEND_FLAG "N". NEXTRUN_JOB
        // needs only to be filled; it is not compared with the current time.
        const bool agenda =
            job > 0 && db.exec(u"SELECT 1 FROM AFVC_AGENDAMENTO_JOB WHERE ID_JOB = ? AND"
                               " NEXTRUN_JOB IS NOT NULL"_s,
                               {job})
                           .next();
        v.AGEND_FLAG = agenda ? u"S"_s : u"N"_s;
        v.AGEND_MSG = agenda ? u"Agendamento configurado"_s : u"Agendamento não encontrado"_s;
        r.append(v);
    }
    // A valid branch whose kind has no process still gets a row, so the page can show what is
    // missing; its ID_INTEGRACAO stays 0.
    if (r.isEmpty()) {
        ValidacaoJobEcommerce v;
        v.PARAMETROADICIONAL = tipoJob;
        v.JOB_FLAG = v.AGEND_FLAG = u"N"_s;
        v.JOB_MSG = v.AGEND_MSG = u"Integração não cadastrada"_s;
        r.append(v);
    }
    return r;
}

} // namespace tarvo::integrations
