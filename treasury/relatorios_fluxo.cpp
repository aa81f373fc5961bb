/*
 * Builds the treasury's day lists from instalments and from cash book entries. SQL groups by the
 * stored date and time, then a sorted map folds the groups into calendar days, rounding to cents
 * as it adds. The forecast sums payables and receivables separately and merges their days into
 * rows with a balance. Receipts and payments share one query and differ in the debit or credit
 * letter passed to it.
 */
#include "treasury/relatorios_fluxo.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"

#include <QMap>
#include <QSqlQuery>

#include <tuple>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

namespace {

QDate dia(const QVariant &v)
{
    return db::toDateTime(v).date();
}

// Sums per due day of one kind of instalment; the statement returns (date, sum).
void somaPorDia(db::Database &db, const QString &sql, const QVariantList &params,
                QMap<QDate, double> &porDia)
{
    // GROUP BY works on the full timestamp, so one day can come back in several rows. The map
    // entry starts at 0.0 and takes them in turn: 100.00 at 00:00 and 50.25 at 14:30 give 150.25.
    QSqlQuery q = db.exec(sql, params);
    while (q.next()) {
        double &v = porDia[dia(q.value(0))];
        v = ArredondaValor(v + q.value(1).toDouble(), 2);
    }
}

db::RowSet movimentos(db::Database &db, int company, const QDate &ini, const QDate &fim,
                      int filial, const QString &debCred)
{
    // The left joins keep entries without a matching account or holder: the first show the account
    // code as description, the second fall to 'CAIXA'. COALESCE on TIPO_MOVTO keeps entries with a
    // null type, which NOT IN would otherwise drop.
    QString sql =
        u"SELECT M.DATA, COALESCE(C.DESCRICAO, M.COD_CTA), CASE WHEN P.CONC_PORT = 'S' THEN"
        " 'BANCO' ELSE 'CAIXA' END, SUM(M.VR_MOVIM) FROM CX_MOVIMENTO M"
        " LEFT JOIN CX_CONTAS C ON C.COD_EMP = M.COD_EMP AND C.COD_FIL = M.COD_FIL AND"
        " C.COD_CTA = M.COD_CTA"
        " LEFT JOIN CX_PORTADOR P ON P.COD_EMP = M.COD_EMP AND P.COD_FIL = M.COD_FIL AND"
        " P.COD_PORT = M.COD_PORT"
        " WHERE M.COD_EMP = ? AND M.DATA >= ? AND M.DATA < ? AND M.DEB_CRED = ?"
        " AND COALESCE(M.TIPO_MOVTO, ' ') NOT IN ('F', 'T') AND M.SEQ_LANC_CONTPART IS NULL"_s;
    // Values are bound by position, so the branch goes last, like its condition. The day after fim
    // is an exclusive bound, which takes in entries at any hour of fim.
    QVariantList params{company, ini, fim.addDays(1), debCred};
    if (filial != 0) {
        sql += u" AND M.COD_FIL = ?"_s;
        params << filial;
    }
    sql += u" GROUP BY M.DATA, COALESCE(C.DESCRICAO, M.COD_CTA), CASE WHEN P.CONC_PORT = 'S'"
           " THEN 'BANCO' ELSE 'CAIXA' END"_s;
    // Entries of one day at different times fold into the day.
    QMap<std::tuple<QDate, QString, QString>, double> linhas;
    QSqlQuery q = db.exec(sql, params);
    while (q.next()) {
        double &v = linhas[{dia(q.value(0)), q.value(1).toString().trimmed(), q.value(2).toString()}];
        v = ArredondaValor(v + q.value(3).toDouble(), 2);
    }
    db::RowSet out;
    out.columns = {u"DATA_MOVTO"_s, u"DESCRICAO"_s, u"PAGTO"_s, u"SUB_TOTAL"_s};
    // Rows leave in key order: date, then description, then kind of holder.
    for (auto it = linhas.cbegin(); it != linhas.cend(); ++it)
        out.rows << QVariantList{std::get<0>(it.key()), std::get<1>(it.key()),
                                 std::get<2>(it.key()), it.value()};
    return out;
}

} // namespace

db::RowSet SP_ERP_CONSRELFLUXOCX1PREV(db::Database &db, const SP_ERP_CONSRELFLUXOCX1PREV_Args &a)
{
    // A PSIT other than 2 counts unpaid instalments alone.
    const QString abertas = a.PSIT == 2 ? QString() : u" AND P.DT_PAGTO IS NULL"_s;
    // Both statements take this one list, so their placeholders must keep the same order: company,
    // start, exclusive end, branch.
    QVariantList params{a.PCOD_EMP, a.PDT_INI, a.PDT_FIM.addDays(1)};
    QString filialPagar, filialReceber;
    if (a.PCOD_FIL != 0) {
        // The payable's branch is read from its title, the receivable's from the instalment
        // itself.
        filialPagar = u" AND T.COD_DIV = ?"_s;
        filialReceber = u" AND P.COD_DIV = ?"_s;
        params << a.PCOD_FIL;
    }
    QMap<QDate, double> pagar, receber;
    somaPorDia(db,
               u"SELECT P.DT_VENCTO, SUM(P.VR_PARCELA) FROM CP_PARCELAS P JOIN CP_TITULOS T ON"
               " T.COD_EMP = P.COD_EMPR AND T.COD_FORN = P.COD_FORN AND T.TITULO = P.COD_TITULO"
               " AND T.TIPO_TITULO = P.TIPO WHERE P.COD_EMPR = ? AND P.DT_VENCTO >= ? AND"
               " P.DT_VENCTO < ?"_s +
                   abertas + filialPagar + u" GROUP BY P.DT_VENCTO"_s,
               params, pagar);
    somaPorDia(db,
               u"SELECT P.DT_VECTO, SUM(P.VR_PAR) FROM CR_PARCELAS P WHERE P.COD_EMP = ? AND"
               " P.DT_VECTO >= ? AND P.DT_VECTO < ?"_s +
                   abertas + filialReceber + u" GROUP BY P.DT_VECTO"_s,
               params, receber);
    // The union of both key sets, in date order; a day with just one side due still gets its row.
    QMap<QDate, bool> dias;
    for (auto it = pagar.cbegin(); it != pagar.cend(); ++it)
        dias[it.key()] = true;
    for (auto it = receber.cbegin(); it != receber.cend(); ++it)
        dias[it.key()] = true;
    db::RowSet out;
    out.columns = {u"DATA"_s, u"PAGAR"_s, u"RECEBER"_s, u"SALDO"_s};
    for (auto it = dias.cbegin(); it != dias.cend(); ++it) {
        // value() gives 0.0 for a day missing from one map: 80 to pay and nothing to receive makes
        // a balance of -80.
        const double p = pagar.value(it.key()), r = receber.value(it.key());
        out.rows << QVariantList{it.key().startOfDay(), p, r, ArredondaValor(r - p, 2)};
    }
    return out;
}

db::RowSet SP_ERP_TSCONSRECEBIMENTOS(db::Database &db, int COD_EMP, const QDate &DATINI,
                                     const QDate &DATFIM, int FILIAL)
{
    return movimentos(db, COD_EMP, DATINI, DATFIM, FILIAL, u"C"_s);
}

db::RowSet SP_ERP_TSCONSPAGAMENTOS(db::Database &db, int COD_EMP, const QDate &DATINI,
                                   const QDate &DATFIM, int FILIAL)
{
    return movimentos(db, COD_EMP, DATINI, DATFIM, FILIAL, u"D"_s);
}

} // namespace tarvo::treasury
