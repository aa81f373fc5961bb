/*
 * Reads the receivable instalments due in a span of dates for two public routines, which differ in
 * their sort order and in whether paid and open amounts are delivered. Both go through le, which
 * has selecao build one SELECT with its bound values, runs it and reshapes the rows in memory.
 * Conditions and their values are appended side by side, so the markers in the text and the
 * entries in params must stay in the same order. A code list that allows no row skips the
 * statement and gives an empty set with the usual columns.
 */
#include "receivables/titulos_vencimento.h"

#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/list_parameter.h"
#include "receivables/relatorios_comum.h"

#include <QSqlQuery>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

namespace {

// Midnight at the start of the day. As a lower limit it takes in the whole day; with the following
// day as an excluded upper limit it keeps any hour of the last one.
QDateTime inicioDoDia(const QDate &d)
{
    return QDateTime(d, QTime(0, 0));
}

// " AND <column> IN (?,...)" of a code list; empty for the all-item; nullopt for "()".
std::optional<QString> lista(const QString &texto, const QString &coluna, QVariantList &params)
{
    // The caller has to tell nullopt from an empty string: the first means that no row can match,
    // the second that the column is not filtered. `params` grows only when an IN clause is
    // returned.
    const db::ListParameter l = db::parseListParameter(texto, db::ListKind::Integers);
    if (l.isEmpty())
        return std::nullopt;
    if (l.holdsAll())
        return QString();
    params += l.values;
    return u" AND "_s + coluna + u" IN "_s + l.sql;
}

// The statement of both routines, or nullopt when a list leaves no row.
std::optional<QString> selecao(const db::Database &db, const SP_ERP_CONSRELTIT_CR_VENCTO_Args &a,
                               QVariantList &params)
{
    // Picked from two fixed column names, not taken from the argument as text, since it is joined
    // into the statement itself: once as the selected name and again in the name search.
    const QString nome = a.PNOME_CLI == 1 ? u"C.RAZAO_SOCIAL"_s : u"C.NOME_FANTASIA"_s;
    QString sql =
        u"SELECT P.COD_EMP, P.COD_DIV, P.TITULO, P.PARCELA, T.DATA, P.DT_VECTO, P.DT_PAGTO,"
        " T.OPERACAO, P.TIPO, P.SERIE, P.BOLID,"
        " CASE WHEN P.BOLID IS NULL THEN 'N' ELSE 'S' END AS BOLETO, "_s +
        nome +
        u" AS NOME_FANTASIA, T.COD_CLI, T.COD_VEND, V.NOME, P.VR_PAR, B.SEUNUMERO, P.VR_PAGO"
        " FROM CR_PARCELAS P JOIN CR_TITULO T ON T.COD_EMP = P.COD_EMP AND"
        " T.COD_DIV = P.COD_DIV AND T.TITULO = P.TITULO AND T.TIPO = P.TIPO AND"
        " T.SERIE = P.SERIE"
        " JOIN TCLIENTES C ON "_s +
        db::customerCompany(db, u"C"_s) +
        u" = T.COD_EMP AND C.COD_CLI = T.COD_CLI"
        " LEFT JOIN VD_VENDEDOR V ON V.COD_EMP = T.COD_EMP AND V.COD_VEND = T.COD_VEND"
        " LEFT JOIN CB_BOLETOCOBRANCA B ON B.COD_EMP = P.COD_EMP AND B.NOSSONUMERO = P.BOLID"
        // "+" keeps SQLite off the company-led indexes: the span of due dates is the narrow
        // condition (index CR_PARCELAS_VECTO_EMP).
        " WHERE +P.COD_EMP = ? AND P.DT_VECTO >= ? AND P.DT_VECTO < ?"_s;
    // For a span from 01/01 to 31/01 the limits are 01/01 00:00 and 01/02 00:00, the second
    // excluded, so an instalment stored as due on 31/01 at 15:00 is still found.
    params << a.PCOD_EMP << inicioDoDia(a.PDT_VECTO_INI) << inicioDoDia(a.PDT_VECTO_FIM.addDays(1));
    if (a.PCOD_FIL != 0) {
        sql += u" AND P.COD_DIV = ?"_s;
        params << a.PCOD_FIL;
    }
    for (const auto &[texto, coluna] :
         {std::pair{a.PCOD_VEND, u"T.COD_VEND"_s}, std::pair{a.PCOD_CID, u"C.CIDADE"_s},
          std::pair{a.PITNCOD, u"C.ITNCOD"_s}}) {
        // The lists are joined by AND, so one list without codes is enough to rule out every row
        // and the rest need not be read.
        const std::optional<QString> c = lista(texto, coluna, params);
        if (!c)
            return std::nullopt;
        sql += *c;
    }
    // Quotes go before the blanks, so blanks inside the quotes are trimmed too. A text made only
    // of zeros, of whatever length, sets no condition: "00" equals a string of two zeros.
    QString tipo = a.PTIPO_TIT;
    tipo.remove(u'\'');
    tipo = tipo.trimmed();
    if (!tipo.isEmpty() && tipo != QString(tipo.size(), u'0')) {
        sql += u" AND P.TIPO = ?"_s;
        params << tipo;
    }
    if (const QString texto = a.PNOME_FANTASIA.trimmed(); !texto.isEmpty()) {
        sql += u" AND UPPER("_s + nome + u")"_s + db::likeOperator();
        params << db::likeStartsWith(texto.toUpper());
    }
    // With a position date of 10/03 the limit is 11/03 00:00: paid on 10/03 at any hour is
    // settled, paid on 11/03 counts as still open. A PSIT_TIT other than "0" or "1" adds no
    // condition.
    if (a.PSIT_TIT == u"0"_s && a.PDT_BASE) {
        sql += u" AND (P.DT_PAGTO IS NULL OR P.DT_PAGTO >= ?)"_s;
        params << inicioDoDia(a.PDT_BASE->addDays(1));
    } else if (a.PSIT_TIT == u"0"_s) {
        // Through COALESCE no index takes it: without statistics the company's unpaid
        // instalments look as few as a title's, and were read again for each title.
        sql += u" AND COALESCE(P.DT_PAGTO, NULL) IS NULL"_s;
    } else if (a.PSIT_TIT == u"1"_s) {
        sql += u" AND P.DT_PAGTO IS NOT NULL"_s;
    }
    if (a.PFILTRO_TIT_BOL == 1)
        sql += u" AND P.BOLID IS NULL"_s;
    else if (a.PFILTRO_TIT_BOL == 2)
        sql += u" AND P.BOLID IS NOT NULL"_s;
    const CondicaoSql visivel =
        CondicaoVisibilidadeSupervisor(u"T.COD_VEND"_s, a.PCOD_EMP, a.PCOD_USER, a.PHAB_VIS_SUP);
    sql += visivel.sql;
    params += visivel.values;
    return sql;
}

// Reads the rows; the dates lose their time, VR_PAGO stays only with `comPagamento`.
db::RowSet le(db::Database &db, const SP_ERP_CONSRELTIT_CR_VENCTO_Args &a, const QString &ordem,
              bool comPagamento)
{
    QVariantList params;
    const std::optional<QString> sql = selecao(db, a, params);
    db::RowSet r;
    // These names stand in for the SELECT's own and must match its list in name and order, because
    // the steps below look columns up by name and callers get the same shape with or without rows.
    if (!sql) {
        r.columns = {u"COD_EMP"_s,  u"COD_DIV"_s,  u"TITULO"_s,        u"PARCELA"_s, u"DATA"_s,
                     u"DT_VECTO"_s, u"DT_PAGTO"_s, u"OPERACAO"_s,      u"TIPO"_s,    u"SERIE"_s,
                     u"BOLID"_s,    u"BOLETO"_s,   u"NOME_FANTASIA"_s, u"COD_CLI"_s, u"COD_VEND"_s,
                     u"NOME"_s,     u"VR_PAR"_s,   u"SEUNUMERO"_s,     u"VR_PAGO"_s};
    } else {
        QSqlQuery q = db.exec(*sql + u" ORDER BY "_s + ordem, params);
        r = db::RowSet::fromQuery(q, 1);
    }
    // Nulls are kept apart, so an unpaid instalment stays without a payment date. The cut to whole
    // days has to come before the comparison with PDT_BASE further down.
    for (const char *c : {"DATA", "DT_VECTO", "DT_PAGTO"}) {
        const qsizetype i = r.requireColumn(QString::fromLatin1(c));
        for (QVariantList &l : r.rows)
            l[i] = l[i].isNull() ? QVariant() : QVariant(db::toDate(l[i]));
    }
    const qsizetype pago = r.requireColumn(u"VR_PAGO"_s);
    // Name and values are removed at the same index, in the heading and in each row, or the
    // columns after it would slip by one.
    if (!comPagamento) {
        r.columns.removeAt(pago);
        for (QVariantList &l : r.rows)
            l.removeAt(pago);
        return r;
    }
    // Paid by the end of the position date, when one is given.
    const qsizetype dtPagto = r.requireColumn(u"DT_PAGTO"_s);
    const qsizetype parcela = r.requireColumn(u"VR_PAR"_s);
    // The new column goes at the end, so the indexes found above stay valid while VR_PAGO is
    // overwritten in place.
    r.columns << u"VR_TOT_ABERTO"_s;
    for (QVariantList &l : r.rows) {
        const QDate d = l[dtPagto].toDate();
        // An instalment of 100 paid with 102 on 05/03 gives 102 paid and 0 open for a position
        // date of 10/03, but 0 paid and 100 open for 01/03. Without a position date any payment
        // date makes it paid.
        const bool paga = d.isValid() && (!a.PDT_BASE || d <= *a.PDT_BASE);
        l[pago] = paga ? l[pago].toDouble() : 0.0;
        l << (paga ? 0.0 : l[parcela].toDouble());
    }
    return r;
}

} // namespace

db::RowSet SP_ERP_CONSRELTIT_CR_VENCTO(db::Database &db, const SP_ERP_CONSRELTIT_CR_VENCTO_Args &a)
{
    return le(db, a, u"P.DT_VECTO, P.TITULO, P.PARCELA"_s, false);
}

// Seller comes first in the order so that the rows of one seller stand together, ready to be
// grouped.
db::RowSet PRC_ERP_TITVENC_VEND(db::Database &db, const PRC_ERP_TITVENC_VEND_Args &a)
{
    return le(db, a, u"T.COD_VEND, P.DT_VECTO, P.TITULO, P.PARCELA"_s, true);
}

} // namespace tarvo::receivables
