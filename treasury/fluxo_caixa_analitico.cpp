/*
 * Builds two day-by-day lists of individual titles, orders and cash entries, one for the forecast
 * and one for the realised flow, each with a running balance. A run locks the period rows, takes
 * the opening balance of the selected holders, and has each list routine derive one date window
 * from the stored periods. Every source query goes through a shared reader that appends to one
 * list, which is then sorted, cut into days and given balance rows. A final separator and
 * accumulated balance close each list. The period lock comes first because the list routines read
 * their window back from the tables, not from arguments.
 */
#include "treasury/fluxo_caixa_analitico.h"

#include "framework/core/rounding.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "treasury/fluxo_caixa.h"

#include <QSqlQuery>

#include <algorithm>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

namespace {

struct Span {
    QDate ini, fim;
};

// The aggregate yields a row even when no period has both dates; its values are then NULL and
// become invalid dates, which is why callers test `ini`. One window covers all periods: 1 to 10
// and 20 to 30 give 1 to 30, so rows dated 11 to 19 are listed too.
Span span(db::Database &db, const QString &tabela, int company)
{
    QSqlQuery q = db.exec(u"SELECT MIN(DT_INI), MAX(DT_FIM) FROM "_s + tabela +
                              u" WHERE COD_EMP = ? AND DT_INI IS NOT NULL AND DT_FIM IS NOT NULL"_s,
                          {company});
    if (!q.next())
        return {};
    return {db::toDateTime(q.value(0)).date(), db::toDateTime(q.value(1)).date()};
}

// One source's rows: date, original date, document, name, title, amount.
void le(db::Database &db, const QString &sql, QVariantList params, int codFil,
        const QString &filial, const QString &descricao, bool credito,
        QList<LinhaFluxoAnalitico> &out)
{
    QString s = sql;
    if (codFil != 0) {
        s += u" AND "_s + filial + u" = ?"_s;
        params << codFil;
    }
    QSqlQuery q = db.exec(s, params);
    while (q.next()) {
        LinhaFluxoAnalitico l;
        l.vencimento = db::toDateTime(q.value(0)).date();
        l.vencimentoOrig = db::toDateTime(q.value(1)).date();
        l.documento = q.value(2).toString().trimmed();
        l.despFornRec = q.value(3).toString().trimmed();
        // Cash entries select NULL here, and their title stays unset instead of becoming 0.
        if (!q.value(4).isNull())
            l.titulo = q.value(4).toInt();
        l.descricao = descricao;
        // Rounded per row, before any summing, so the running balance agrees with the amounts
        // shown.
        const double v = ArredondaValor(q.value(5).toDouble(), 2);
        (credito ? l.credito : l.debito) = v;
        l.operacao = credito ? u"C"_s : u"D"_s;
        out << l;
    }
}

// Date order, credits before debits; each day between its opening and closing balance rows.
QList<LinhaFluxoAnalitico> porDia(QList<LinhaFluxoAnalitico> linhas, double saldoIni)
{
    // "C" sorts before "D", which puts credits first within a day. The stable sort keeps rows of
    // equal date and sign in the order their sources were read.
    std::stable_sort(linhas.begin(), linhas.end(), [](const auto &a, const auto &b) {
        return a.vencimento != b.vencimento ? a.vencimento < b.vencimento
                                            : a.operacao < b.operacao;
    });
    QList<LinhaFluxoAnalitico> out;
    double saldo = ArredondaValor(saldoIni, 2);
    // Captures `saldo` by reference: called before a day's first row it writes the opening
    // balance, after the last one the closing balance.
    const auto diaria = [&](const QDate &d, const QString &texto) {
        LinhaFluxoAnalitico l;
        l.vencimento = d;
        l.descricao = texto;
        l.saldo = saldo;
        l.tot = saldo;
        out << l;
    };
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const QDate d = linhas[i].vencimento;
        if (i == 0 || linhas[i - 1].vencimento != d)
            diaria(d, u"SALDO INICIAL DO DIA"_s);
        LinhaFluxoAnalitico l = linhas[i];
        // With an opening balance of 100, a credit of 50 and a debit of 30 on one day give rows of
        // 100, 150, 120 and a closing 120, which also opens the next day that has rows.
        saldo = ArredondaValor(saldo + l.credito.value_or(0) - l.debito.value_or(0), 2);
        l.tot = saldo;
        l.saldo = saldo;
        out << l;
        if (i + 1 == linhas.size() || linhas[i + 1].vencimento != d)
            diaria(d, u"SALDO TOTAL DO DIA"_s);
    }
    return out;
}

const QString kPagarNome =
    u"CASE WHEN T.FLAG = 'D' THEN D.DESCRICAO ELSE F.RAZAO_SOCIAL END"_s;
// T.COD_FORN holds an expense account code when FLAG is 'D' and a supplier code otherwise, so the
// two joins exclude each other and the name comes from whichever applies. The title join is an
// inner one: FLAG and the branch are read from the title.
const QString kPagarDe =
    u" FROM CP_PARCELAS P JOIN CP_TITULOS T ON T.COD_EMP = P.COD_EMPR AND T.COD_FORN ="
    " P.COD_FORN AND T.TITULO = P.COD_TITULO AND T.TIPO_TITULO = P.TIPO"
    " LEFT JOIN TFORNECEDOR F ON T.FLAG <> 'D' AND F.COD_EMP = T.COD_EMP AND"
    " F.COD_FORN = T.COD_FORN LEFT JOIN CP_CONTASDESP D ON T.FLAG = 'D' AND"
    " D.COD_EMP = T.COD_EMP AND D.COD_CONTA = T.COD_FORN WHERE P.COD_EMPR = ?"_s;
// A function because the customer join depends on the database at hand. The left joins keep an
// instalment whose title or customer is not found, with an empty name.
QString receberDe(const db::Database &db)
{
    return u" FROM CR_PARCELAS P LEFT JOIN CR_TITULO T ON T.COD_EMP = P.COD_EMP AND"
           " T.COD_DIV = P.COD_DIV AND T.TITULO = P.TITULO AND T.TIPO = P.TIPO AND"
           " T.SERIE = P.SERIE LEFT JOIN TCLIENTES C ON "_s +
           db::customerCompany(db, u"C"_s) +
           u" = T.COD_EMP AND C.COD_CLI = T.COD_CLI WHERE P.COD_EMP = ?"_s;
}

} // namespace

QList<LinhaFluxoAnalitico>
PRC_ERP_CONS_FLXCX_PERIODO_DET(db::Database &db, const PRC_ERP_CONS_FLXCX_PERIODO_DET_Args &a)
{
    const Span s = span(db, u"TS_FLUXO_CAIXA"_s, a.PCOD_EMP);
    if (!s.ini.isValid())
        return {};
    // The end is exclusive and one day later, so a row with a time of day on the last date still
    // counts: an end of 31 January becomes "before 1 February".
    const QVariantList p{a.PCOD_EMP, s.ini, s.fim.addDays(1)};
    QList<LinhaFluxoAnalitico> linhas;
    le(db,
       u"SELECT P.DT_VECTO, P.DT_VECTO_ORIG, CAST(P.TITULO AS VARCHAR(12)) || '-' ||"
       " CAST(P.PARCELA AS VARCHAR(4)), C.RAZAO_SOCIAL, P.TITULO, P.VR_PAR"_s +
           receberDe(db) + u" AND P.DT_PAGTO IS NULL AND P.DT_VECTO >= ? AND P.DT_VECTO < ?"_s,
       p, a.PCOD_FIL, u"P.COD_DIV"_s, u"Título a Receber"_s, true, linhas);
    le(db,
       u"SELECT P.DT_VENCTO, P.DT_VENCTO_ORIG, CAST(P.COD_TITULO AS VARCHAR(12)) || '-' ||"
       " CAST(P.PARCELA AS VARCHAR(4)), "_s +
           kPagarNome + u", P.COD_TITULO, P.VR_PARCELA"_s + kPagarDe +
           u" AND P.DT_PAGTO IS NULL AND P.DT_VENCTO >= ? AND P.DT_VENCTO < ?"_s,
       p, a.PCOD_FIL, u"T.COD_DIV"_s, u"Título a Pagar"_s, false, linhas);
    if (a.PCONS_PEDABE == u"S"_s)
        le(db,
           u"SELECT COALESCE(V.DT_ENTREGA, V.DATA), V.DATA, CAST(V.COD_PED AS VARCHAR(12)),"
           " C.RAZAO_SOCIAL, V.COD_PED, V.VR_PEDIDO FROM PV_PEDIDO V LEFT JOIN TCLIENTES C ON "_s +
               db::customerCompany(db, u"C"_s) +
               u" = V.COD_EMP AND C.COD_CLI = V.COD_CLI WHERE V.COD_EMP = ? AND"
           " COALESCE(V.DT_ENTREGA, V.DATA) >= ? AND COALESCE(V.DT_ENTREGA, V.DATA) < ? AND"
           " V.SITUACAO IN ('A', 'S', 'P')"_s,
           p, a.PCOD_FIL, u"V.COD_DIV"_s, u"Pedidos a Faturar"_s, true, linhas);
    return porDia(linhas, a.PSLDINI);
}

QList<LinhaFluxoAnalitico>
PRC_ERP_CONS_FLXCX_PERIODO_DET_REAL(db::Database &db,
                                    const PRC_ERP_CONS_FLXCX_PERIODO_DET_REAL_Args &a)
{
    const Span s = span(db, u"TS_FLUXO_CAIXA_REALIZADO"_s, a.PCOD_EMP);
    if (!s.ini.isValid())
        return {};
    // Any value other than 1 means by payment date.
    const bool caixa = a.PREGIME != 1;
    const QVariantList p{a.PCOD_EMP, s.ini, s.fim.addDays(1)};
    QList<LinhaFluxoAnalitico> linhas;
    const QString rec = caixa ? u"P.DT_PAGTO"_s : u"P.DT_VECTO"_s;
    le(db,
       u"SELECT "_s + rec + u", P.DT_VECTO, CAST(P.TITULO AS VARCHAR(12)) || '-' ||"
       " CAST(P.PARCELA AS VARCHAR(4)), C.RAZAO_SOCIAL, P.TITULO, P.VR_PAGO"_s +
           receberDe(db) + u" AND P.DT_PAGTO IS NOT NULL AND "_s + rec + u" >= ? AND "_s + rec +
           u" < ?"_s,
       p, a.PCOD_FIL, u"P.COD_DIV"_s, u"Títulos Recebidos"_s, true, linhas);
    // By due date the instalment must still be paid: one due 5 March and paid 20 April is listed
    // on 5 March with its paid value.
    const QString pag = caixa ? u"P.DT_PAGTO"_s : u"P.DT_VENCTO"_s;
    le(db,
       u"SELECT "_s + pag + u", P.DT_VENCTO, CAST(P.COD_TITULO AS VARCHAR(12)) || '-' ||"
       " CAST(P.PARCELA AS VARCHAR(4)), "_s +
           kPagarNome + u", P.COD_TITULO, P.VR_PAGO"_s + kPagarDe +
           u" AND P.DT_PAGTO IS NOT NULL AND "_s + pag + u" >= ? AND "_s + pag + u" < ?"_s,
       p, a.PCOD_FIL, u"T.COD_DIV"_s, u"Títulos Pagos"_s, false, linhas);
    // One pass per sign, since the reader takes a single sign per call. Entries tied to a
    // settlement are left out, as the paid instalments are already listed above.
    for (const bool credito : {true, false})
        le(db,
           u"SELECT M.DATA, M.DATA, CAST(M.SEQ AS VARCHAR(12)), M.HISTORICO, NULL, M.VR_MOVIM"
           " FROM CX_MOVIMENTO M WHERE M.COD_EMP = ? AND M.DATA >= ? AND M.DATA < ? AND"
           " M.TIPO_MOVTO = 'N' AND M.COD_BAIXA IS NULL AND M.SEQ_LANC_CONTPART IS NULL AND"
           " M.DEB_CRED = "_s +
               (credito ? u"'C'"_s : u"'D'"_s),
           p, a.PCOD_FIL, u"M.COD_FIL"_s, u"Lançamento Caixa e Bancos"_s, credito, linhas);
    return porDia(linhas, a.PSLDINI);
}

ResultadoFluxoAnalitico ProcessaFluxoAnalitico(db::Database &db, int company, const QDate &hoje,
                                               const OpcoesFluxoAnalitico &o)
{
    ResultadoFluxoAnalitico r;
    // The body may run more than once; both lists are assigned whole, so a repeat replaces the
    // earlier result instead of adding to it.
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        const auto periodos = TravaPeriodosFluxoCaixa(db, company, hoje);
        // The balance starts from 0 when the option is off or no holder is selected; otherwise it
        // is taken at the start date of the kind's first period.
        const auto saldoIni = [&](const QList<PeriodoFluxoCaixa> &ps) {
            if (!o.consideraSaldoDisponivel || o.portadores.isEmpty() || ps.isEmpty())
                return 0.0;
            return SomaSaldosPortadoresSelecionados(db, company, o.codFil, o.portadores,
                                                    ps.first().dtIni);
        };
        r.previsto = ListaFluxoAnalitico(PRC_ERP_CONS_FLXCX_PERIODO_DET(
            db, {company, o.codFil, o.consideraPedidosVenda ? u"S"_s : u"N"_s,
                 saldoIni(periodos[0])}));
        r.realizado = ListaFluxoAnalitico(PRC_ERP_CONS_FLXCX_PERIODO_DET_REAL(
            db, {company, o.codFil, o.regime, saldoIni(periodos[1])}));
        tx.commit();
    });
    return r;
}

QList<LinhaFluxoAnalitico> ListaFluxoAnalitico(const QList<LinhaFluxoAnalitico> &linhas)
{
    QList<LinhaFluxoAnalitico> out = linhas;
    LinhaFluxoAnalitico sep;
    LinhaFluxoAnalitico total;
    total.descricao = u"SALDO ACUMULADO"_s;
    // Relies on the last row being a day's closing row, whose `tot` is the final balance; an empty
    // list gives 0.
    total.saldo = linhas.isEmpty() ? 0 : linhas.last().tot;
    total.tot = *total.saldo;
    out << sep << total;
    return out;
}

} // namespace tarvo::treasury
