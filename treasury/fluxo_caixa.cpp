/*
 * Computes a company's cash flow, forecast and realised, as tables of events by period. Each Fonte
 * describes one kind of money movement as pieces of SQL; somaFonte reads it once for the used
 * periods and adds the amounts to a Somas map keyed by event or expense account. tabela turns that
 * map into rows in a fixed order, and fecha adds totals and balances, finding its rows by their
 * text. The single-period routines reuse the same sources. ProcessaFluxoCaixa is the whole run: it
 * locks the period rows, calculates and commits in one retried transaction.
 */
#include "treasury/fluxo_caixa.h"

#include "framework/app/job_runner.h"
#include "framework/core/number_text.h"
#include "framework/core/registry_store.h"
#include "framework/core/rounding.h"
#include "framework/core/text_cleanup.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "treasury/livro_caixa.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

namespace {

using Periodos = QList<PeriodoFluxoCaixa>;
using Valores = std::array<std::optional<double>, kPeriodosFluxoCaixa>;

// The result is concatenated into SQL, so it must stay one of these fixed names.
QString tabelaPeriodos(TipoFluxoCaixa tipo)
{
    return tipo == TipoFluxoCaixa::Previsto ? u"TS_FLUXO_CAIXA"_s : u"TS_FLUXO_CAIXA_REALIZADO"_s;
}

// Rounds after each addition, so binary residue does not build up over many rows: 0.1 + 0.2 is
// kept as 0.3. The comparisons with 0 further down rely on it.
double soma(double a, double b)
{
    return ArredondaValor(a + b, 2);
}

// The sums of one source per period, by the row's whole key.
struct Chave {
    QString evento; // the event's text, or empty for an expense account
    int codigo = 0; // the expense account, 0 for an event
    // Part of the key because one expense account can have both an "E" and a "P" row.
    QString operacao;
    friend bool operator==(const Chave &, const Chave &) = default;
};
// Must cover the same fields as the equality above, or equal keys could land in different buckets
// and their sums would split.
size_t qHash(const Chave &c, size_t seed = 0)
{
    return qHashMulti(seed, c.evento, c.codigo, c.operacao);
}
using Somas = QHash<Chave, Valores>;

// `periodo` is the zero-based position in the period list and is not checked against the array's
// size. The first amount for a key inserts it with empty cells, so an empty cell means that
// nothing was added there.
void acumula(Somas &somas, const Chave &chave, int periodo, double valor)
{
    std::optional<double> &cel = somas[chave][periodo];
    cel = soma(cel.value_or(0), valor);
}

// One source: rows of `origem` (FROM … WHERE after the company) dated by `data`, each adding
// `valor` to the row its key and operation name.
struct Fonte {
    // Its one mark is bound to the company, right after the dates of the CASE.
    QString origem;     // "FROM … WHERE <company column> = ?"
    QString data;       // the date the periods are matched on
    QString valor;      // the amount
    QString chave;      // an event text literal, or the expense account code expression
    QString operacao;   // the operation expression
    QString filial;     // the branch column
    QString condicao;   // further conditions, each starting with " AND"
    // Tells somaFonte to read the key column as an account number instead of an event text.
    bool porConta = false;
    QVariantList valoresCondicao; // bound to the conditions' marks
};

// Every used period of `ps` in one statement: a CASE picks the period of each row's date, so
// the rows are read once for the span of the periods.
void somaFonte(db::Database &db, int company, int codFil, const Periodos &ps, const Fonte &f,
               Somas &somas)
{
    // Values are bound by position, so they must be appended in the order their marks appear in
    // the final text: CASE dates, company, span, extra conditions, branch.
    QVariantList params;
    QString caso = u"CASE"_s;
    // The earliest start and the latest end among the used periods, which bound the rows read.
    QDate ini, fim;
    for (qsizetype i = 0; i < ps.size() && i < kPeriodosFluxoCaixa; ++i) {
        if (!ps[i].usado())
            continue;
        // The end is exclusive on the following day, so times on the last day count: 1 to 31
        // January binds 1 January and 1 February, and 31 January 18:00 is in. The number is the
        // position in `ps` plus one. Where periods overlap, a row goes to the first that matches.
        caso += u" WHEN "_s + f.data + u" >= ? AND "_s + f.data + u" < ? THEN "_s +
                QString::number(i + 1);
        params << ps[i].dtIni << ps[i].dtFim.addDays(1);
        if (!ini.isValid() || ps[i].dtIni < ini)
            ini = ps[i].dtIni;
        if (!fim.isValid() || ps[i].dtFim > fim)
            fim = ps[i].dtFim;
    }
    // Without a used period the CASE would have no branch and the span no dates, so nothing is
    // read.
    if (!ini.isValid())
        return;
    caso += u" END"_s;
    QString sql = u"SELECT X.PER, X.K, X.OP, SUM(X.V) FROM (SELECT "_s + caso + u" AS PER, "_s +
                  f.chave + u" AS K, "_s + f.operacao + u" AS OP, "_s + f.valor + u" AS V "_s +
                  f.origem + u" AND "_s + f.data + u" >= ? AND "_s + f.data + u" < ?"_s +
                  f.condicao;
    params << company << ini << fim.addDays(1);
    params += f.valoresCondicao;
    // Branch 0 means no branch filter. This mark comes after those of f.condicao, hence its value
    // is appended last.
    if (codFil != 0) {
        sql += u" AND "_s + f.filial + u" = ?"_s;
        params << codFil;
    }
    // The span can include days between periods. With periods 1–10 and 21–31, a row of the 15th is
    // read but its CASE gives null, and it is dropped here.
    sql += u") X WHERE X.PER IS NOT NULL GROUP BY X.PER, X.K, X.OP"_s;
    QSqlQuery q = db.exec(sql, params);
    while (q.next()) {
        const int periodo = q.value(0).toInt() - 1;
        const double valor = ArredondaValor(q.value(3).toDouble(), 2);
        // A zero sum leaves the cell empty, the same as no rows at all.
        if (valor == 0)
            continue;
        Chave c;
        if (f.porConta)
            c.codigo = q.value(1).toInt();
        else
            c.evento = q.value(1).toString();
        // Keys are compared as whole texts, so padding around the letter would make the later
        // lookup miss.
        c.operacao = q.value(2).toString().trimmed();
        acumula(somas, c, periodo, valor);
    }
}

// Adds the quotes and doubles none, so the text must not contain an apostrophe.
QString literal(const QString &texto)
{
    // Our own fixed event texts, never input.
    return u"'"_s + texto + u"'"_s;
}

// These texts serve both as the row's label and as the key that comes back from the SQL. The event
// lists and the sources must share the constant: if the two differed, the row would find no sum
// and show nothing.
const QString kTitulosReceber = u"Títulos a Receber"_s;
const QString kChequesDepositar = u"Cheques a Depositar"_s;
const QString kPedidosVenda = u"Pedidos de Vendas em Aberto"_s;
const QString kTitulosPagar = u"Títulos a Pagar - Fornecedores"_s;
const QString kPedidosCompra = u"Pedidos de Compras em Aberto"_s;
const QString kTitulosRecebidos = u"Títulos Recebidos"_s;
const QString kOutrasEntradas = u"Outras Entradas - Caixa e Bancos"_s;
const QString kTitulosPagos = u"Títulos Pagos - Fornecedores"_s;
const QString kOutrasSaidas = u"Outras Saídas - Caixa e Bancos"_s;

// "+ 0" keeps the title's company out of the instalments' one: PostgreSQL would otherwise bind
// it to the company on its own and, never analysed, read the company's titles once per
// instalment through an index led by it, rather than each title by its whole key. And on the
// creditor, so that the creditors' index (CP_PARCELAS_CREDOR_EM_ABERTO, in creditor order) no
// longer serves the join: never analysed, it tied with the due dates' index and won, and the
// company's open instalments were read whole for a span of due dates.
const QString kParcelasPagar =
    u"FROM CP_PARCELAS P JOIN CP_TITULOS T ON T.COD_EMP = P.COD_EMPR + 0 AND"
    " T.COD_FORN = P.COD_FORN + 0 AND T.TITULO = P.COD_TITULO AND T.TIPO_TITULO = P.TIPO"
    " WHERE P.COD_EMPR = ?"_s;

// The open receivable instalments of a span of due dates. "+" keeps both engines off the indexes
// led by the company, where without statistics the company's open instalments look as narrow as
// the span (index CR_PARCELAS_VECTO_EMP).
const QString kParcelasReceberPorVencimento = u"FROM CR_PARCELAS P WHERE +P.COD_EMP = ?"_s;

// The paid payable instalments of a span of due dates. A plain "DT_PAGTO IS NOT NULL" would let
// the planner take the paid ones' index (CP_PARCELAS_EMPRESA_PAGAS), where the due date stands
// past the payment date: without statistics it ties with the due dates' own index and reads all
// of the company's paid instalments. Written as a CASE, it bounds no index.
const QString kPagasPorVencimento = u" AND CASE WHEN P.DT_PAGTO IS NULL THEN 0 ELSE 1 END = 1"_s;

// The event rows of a kind, in the order the routines list them.
QList<EventoFluxoCaixa> eventosEntrada(TipoFluxoCaixa tipo, bool pedidos)
{
    // The heading has an empty sign, and that is how comValores and tabela know to give it no
    // amounts.
    QList<EventoFluxoCaixa> e{{QString::fromUtf16(kFluxoEntradas), QString(), {}, QString()}};
    if (tipo == TipoFluxoCaixa::Previsto) {
        e << EventoFluxoCaixa{kTitulosReceber, u"R"_s, {}, u"+"_s}
          << EventoFluxoCaixa{kChequesDepositar, u"C"_s, {}, u"+"_s};
        // Without orders the row itself is absent, rather than present with zero.
        if (pedidos)
            e << EventoFluxoCaixa{kPedidosVenda, u"V"_s, {}, u"+"_s};
    } else {
        // The realised kind has no order rows, whatever `pedidos` says.
        e << EventoFluxoCaixa{kTitulosRecebidos, u"R"_s, {}, u"+"_s}
          << EventoFluxoCaixa{kOutrasEntradas, u"X"_s, {}, u"+"_s};
    }
    return e;
}

QList<EventoFluxoCaixa> eventosSaida(TipoFluxoCaixa tipo, bool pedidos)
{
    // Expense accounts are not listed here; they come from rotinaConta or are appended by tabela.
    // The "-" is information for the caller: amounts are kept positive, and fecha does the
    // subtracting.
    QList<EventoFluxoCaixa> e{{QString::fromUtf16(kFluxoSaidas), QString(), {}, QString()}};
    if (tipo == TipoFluxoCaixa::Previsto) {
        e << EventoFluxoCaixa{kTitulosPagar, u"F"_s, {}, u"-"_s};
        if (pedidos)
            e << EventoFluxoCaixa{kPedidosCompra, u"O"_s, {}, u"-"_s};
    } else {
        e << EventoFluxoCaixa{kTitulosPagos, u"F"_s, {}, u"-"_s}
          << EventoFluxoCaixa{kOutrasSaidas, u"X"_s, {}, u"-"_s};
    }
    return e;
}

// The sources of each kind's inflow and outflow events (supplier and expense instalments in
// one statement).
QList<Fonte> fontesEntrada(TipoFluxoCaixa tipo, bool pedidos, RegimeFluxoCaixa regime)
{
    QList<Fonte> f;
    if (tipo == TipoFluxoCaixa::Previsto) {
        // Forecast receivables are the unpaid instalments at face value, placed on their due date.
        // The regime plays no part in the forecast.
        f << Fonte{kParcelasReceberPorVencimento, u"P.DT_VECTO"_s, u"COALESCE(P.VR_PAR, 0)"_s,
                   literal(kTitulosReceber), u"'R'"_s, u"P.COD_DIV"_s,
                   u" AND P.DT_PAGTO IS NULL"_s};
        f << Fonte{u"FROM TS_CHEQUE C WHERE C.COD_EMP = ?"_s, u"C.DATA_PAGTO"_s,
                   u"COALESCE(C.VALOR_CHEQ, 0)"_s, literal(kChequesDepositar), u"'C'"_s,
                   u"C.COD_FIL"_s, u" AND C.STATUS IN ('0', '3')"_s};
        // An order without a delivery date is placed on its own date.
        if (pedidos)
            f << Fonte{u"FROM PV_PEDIDO V WHERE V.COD_EMP = ?"_s,
                       u"COALESCE(V.DT_ENTREGA, V.DATA)"_s, u"COALESCE(V.VR_PEDIDO, 0)"_s,
                       literal(kPedidosVenda), u"'V'"_s, u"V.COD_DIV"_s,
                       u" AND V.SITUACAO IN ('A', 'S', 'P')"_s};
        return f;
    }
    // The regime chooses the date, while the amount is what was paid in both cases. An instalment
    // due on 30 January and paid on 5 February falls in February under Caixa and in January under
    // Competencia.
    const bool caixa = regime == RegimeFluxoCaixa::Caixa;
    // Under Caixa no "is paid" condition is needed, because a null DT_PAGTO never satisfies the
    // date range. By due date it has to be stated.
    f << Fonte{u"FROM CR_PARCELAS P WHERE P.COD_EMP = ?"_s,
               caixa ? u"P.DT_PAGTO"_s : u"P.DT_VECTO"_s, u"COALESCE(P.VR_PAGO, 0)"_s,
               literal(kTitulosRecebidos), u"'R'"_s, u"P.COD_DIV"_s,
               caixa ? QString() : u" AND P.DT_PAGTO IS NOT NULL"_s};
    return f;
}

// Keyed entries of the cash book that are no settlement, transfer or mirror: credits in,
// debits out, by date under either regime.
Fonte fonteOutrosCaixa()
{
    // One source feeds two events: the key expression sends credits to the inflow text and debits
    // to the outflow text. Adding it twice to the same Somas would double both. The filter on
    // DEB_CRED ensures that the ELSE branch receives nothing but debits.
    return Fonte{u"FROM CX_MOVIMENTO M WHERE M.COD_EMP = ?"_s, u"M.DATA"_s,
                 u"COALESCE(M.VR_MOVIM, 0)"_s,
                 u"CASE WHEN M.DEB_CRED = 'C' THEN "_s + literal(kOutrasEntradas) + u" ELSE "_s +
                     literal(kOutrasSaidas) + u" END"_s,
                 u"'X'"_s, u"M.COD_FIL"_s,
                 u" AND M.TIPO_MOVTO = 'N' AND M.COD_BAIXA IS NULL AND"
                 " M.SEQ_LANC_CONTPART IS NULL AND M.DEB_CRED IN ('C', 'D')"_s};
}

QList<Fonte> fontesSaida(TipoFluxoCaixa tipo, bool pedidos, RegimeFluxoCaixa regime)
{
    QList<Fonte> f;
    if (tipo == TipoFluxoCaixa::Previsto) {
        // Titles flagged 'D' belong to the expense accounts and are read by fonteContas, so the
        // two sources split the instalments without overlap. COALESCE keeps titles with a null
        // flag on the supplier side, since NULL <> 'D' would not be true and would lose them.
        f << Fonte{kParcelasPagar, u"P.DT_VENCTO"_s, u"COALESCE(P.VR_PARCELA, 0)"_s,
                   literal(kTitulosPagar), u"'F'"_s, u"T.COD_DIV"_s,
                   u" AND P.DT_PAGTO IS NULL AND COALESCE(T.FLAG, ' ') <> 'D'"_s};
        // As with sales orders, the order's own date stands in for a missing expected delivery.
        if (pedidos)
            f << Fonte{u"FROM CC_PEDIDO O WHERE O.COD_EMP = ?"_s,
                       u"COALESCE(O.PREV_ENTREGA, O.DATA)"_s, u"COALESCE(O.VALOR, 0)"_s,
                       literal(kPedidosCompra), u"'O'"_s, u"O.COD_DIV"_s,
                       u" AND O.SITUACAO IN ('A', 'P')"_s};
        return f;
    }
    const bool caixa = regime == RegimeFluxoCaixa::Caixa;
    // The date depends on the regime as for receivables. By due date the paid condition takes the
    // CASE form described at kPagasPorVencimento.
    f << Fonte{kParcelasPagar,
               caixa ? u"P.DT_PAGTO"_s : u"P.DT_VENCTO"_s,
               u"COALESCE(P.VR_PAGO, 0)"_s,
               literal(kTitulosPagos),
               u"'F'"_s,
               u"T.COD_DIV"_s,
               (caixa ? QString() : kPagasPorVencimento) + u" AND COALESCE(T.FLAG, ' ') <> 'D'"_s};
    return f;
}

// The expense accounts' instalments: forecast "E" or "P" by the title's operation, realised "E".
Fonte fonteContas(TipoFluxoCaixa tipo, RegimeFluxoCaixa regime, int codConta = 0)
{
    // The forecast goes by due date under either regime; the realised kind follows the regime. An
    // OPERACAO other than 'P', null included, counts as "E".
    const bool previsto = tipo == TipoFluxoCaixa::Previsto;
    const bool caixa = regime == RegimeFluxoCaixa::Caixa;
    Fonte f{kParcelasPagar,
            previsto || !caixa ? u"P.DT_VENCTO"_s : u"P.DT_PAGTO"_s,
            previsto ? u"COALESCE(P.VR_PARCELA, 0)"_s : u"COALESCE(P.VR_PAGO, 0)"_s,
            u"T.COD_FORN"_s,
            previsto ? u"CASE WHEN T.OPERACAO = 'P' THEN 'P' ELSE 'E' END"_s : u"'E'"_s,
            u"T.COD_DIV"_s,
            (previsto ? u" AND P.DT_PAGTO IS NULL"_s : (caixa ? QString() : kPagasPorVencimento)) +
                u" AND T.FLAG = 'D'"_s,
            true};
    // Account 0 reads the whole set of accounts in one statement, grouped by code. With a given
    // account the mark and its value are added together, so that the binding order in somaFonte
    // holds.
    if (codConta != 0) {
        f.condicao += u" AND P.COD_FORN = ?"_s;
        f.valoresCondicao << codConta;
    }
    return f;
}

Periodos umPeriodo(const QDate &ini, const QDate &fim)
{
    // A single period sits at position 0, which is why the single-period callers read at(0).
    return {PeriodoFluxoCaixa{1, ini, fim}};
}

// A routine's rows for one period: its events with their sums and, on inflow, the total.
QList<EventoFluxoCaixa> comValores(QList<EventoFluxoCaixa> eventos, const Somas &somas,
                                   const QString &total)
{
    // An event without a sum gets 0, not an empty value, unlike the cells of the table. The total
    // is the plain sum of the signed rows, and an empty `total` text means that no total row is
    // wanted.
    double t = 0;
    for (EventoFluxoCaixa &e : eventos) {
        if (e.sinal.isEmpty())
            continue;
        e.valor = somas.value(Chave{e.evento, 0, e.operacao}).at(0).value_or(0);
        t = soma(t, *e.valor);
    }
    if (!total.isEmpty())
        eventos << EventoFluxoCaixa{total, QString(), t, QString()};
    return eventos;
}

QList<EventoFluxoCaixa> rotina(db::Database &db, int company, int codFil, const QDate &ini,
                               const QDate &fim, const QList<EventoFluxoCaixa> &eventos,
                               const QList<Fonte> &fontes, const QString &total)
{
    // The map is fresh for each call, so one routine's sums cannot leak into another's.
    Somas s;
    for (const Fonte &f : fontes)
        somaFonte(db, company, codFil, umPeriodo(ini, fim), f, s);
    return comValores(eventos, s, total);
}

QList<EventoFluxoCaixa> rotinaConta(db::Database &db, int company, int codFil, const QDate &ini,
                                    const QDate &fim, int codConta, const QString &descricao,
                                    TipoFluxoCaixa tipo, RegimeFluxoCaixa regime)
{
    // Must return before fonteContas, where 0 would mean all the accounts.
    if (codConta == 0)
        return {};
    Somas s;
    somaFonte(db, company, codFil, umPeriodo(ini, fim), fonteContas(tipo, regime, codConta), s);
    QList<EventoFluxoCaixa> out;
    // The forecast gives one row for "E" and one for "P", even when a sum is 0; the realised kind
    // gives "E" alone.
    const QStringList ops = tipo == TipoFluxoCaixa::Previsto ? QStringList{u"E"_s, u"P"_s}
                                                             : QStringList{u"E"_s};
    for (const QString &op : ops)
        out << EventoFluxoCaixa{descricao, op,
                                s.value(Chave{QString(), codConta, op}).at(0).value_or(0),
                                u"-"_s};
    return out;
}

RegimeFluxoCaixa regimeDe(int PREGIME)
{
    // Any number other than 1 falls back to Caixa.
    return PREGIME == 1 ? RegimeFluxoCaixa::Competencia : RegimeFluxoCaixa::Caixa;
}

} // namespace

// The wording differs by kind and fecha searches for the row by it, so a table must be closed with
// the same kind it was built with.
QString TextoTotalEntradas(TipoFluxoCaixa tipo)
{
    return tipo == TipoFluxoCaixa::Previsto ? u"Totais Entradas"_s : u"Total Entradas"_s;
}

QString TextoTotalSaidas(TipoFluxoCaixa tipo)
{
    return tipo == TipoFluxoCaixa::Previsto ? u"Totais Saídas"_s : u"Total Saídas"_s;
}

QList<EventoFluxoCaixa> SP_ERP_CONS_FLXCX_DISPONIVEL(db::Database &,
                                                     const SP_ERP_CONS_FLXCX_DISPONIVEL_Args &a)
{
    // The balance arrives already computed and the database is not read. Any PCONS_SLD_INI other
    // than "S" yields 0 in both the balance row and the closing row.
    const double saldo = a.PCONS_SLD_INI == u"S"_s ? ArredondaValor(a.PSALDO_ATUAL, 2) : 0;
    return {{QString::fromUtf16(kFluxoDisponivel), QString(), {}, QString()},
            {u"Saldo de Caixa e Bancos"_s, u"S"_s, saldo, u"+"_s},
            {QString::fromUtf16(kFluxoSaldoDisponivel), QString(), saldo, QString()}};
}

QList<EventoFluxoCaixa> SP_ERP_CONS_FLXCX_ENTRADAS_PERIODO(db::Database &db,
                                                           const SP_ERP_CONS_FLXCX_PERIODO_Args &a)
{
    const bool pedidos = a.PCONS_PEDABE == u"S"_s;
    const auto tipo = TipoFluxoCaixa::Previsto;
    // The regime argument has no effect here, since the forecast sources are returned before it is
    // looked at.
    return rotina(db, a.PCOD_EMP, a.PCOD_FIL, a.PDT_INI, a.PDT_FIM, eventosEntrada(tipo, pedidos),
                  fontesEntrada(tipo, pedidos, RegimeFluxoCaixa::Caixa), TextoTotalEntradas(tipo));
}

QList<EventoFluxoCaixa> SP_ERP_CONS_FLXCX_SAIDAS_PERIODO(db::Database &db,
                                                         const SP_ERP_CONS_FLXCX_PERIODO_Args &a)
{
    const bool pedidos = a.PCONS_PEDABE == u"S"_s;
    const auto tipo = TipoFluxoCaixa::Previsto;
    // The empty total text leaves out a total row: the expense accounts, asked for separately, are
    // still to be added to the outflows.
    return rotina(db, a.PCOD_EMP, a.PCOD_FIL, a.PDT_INI, a.PDT_FIM, eventosSaida(tipo, pedidos),
                  fontesSaida(tipo, pedidos, RegimeFluxoCaixa::Caixa), QString());
}

QList<EventoFluxoCaixa>
SP_ERP_CONS_FLXCX_CTDESP_SAIDAS_PERIODO(db::Database &db,
                                        const SP_ERP_CONS_FLXCX_CTDESP_SAIDAS_PERIODO_Args &a)
{
    // PCOD_FORN carries the expense account's code, and 0 gives an empty list.
    return rotinaConta(db, a.PCOD_EMP, a.PCOD_FIL, a.PDT_INI, a.PDT_FIM, a.PCOD_FORN,
                       a.PDESCRICAO, TipoFluxoCaixa::Previsto, RegimeFluxoCaixa::Caixa);
}

QList<EventoFluxoCaixa>
SP_ERP_CONS_FLXCX_ENTRADAS_PERIODO_REALIZADO(db::Database &db,
                                             const SP_ERP_CONS_FLXCX_PERIODO_REALIZADO_Args &a)
{
    const auto tipo = TipoFluxoCaixa::Realizado;
    QList<Fonte> fontes = fontesEntrada(tipo, false, regimeDe(a.PREGIME));
    // This also sums the cash book's debits, but they stay unused: comValores looks up the listed
    // inflow events and no others.
    fontes << fonteOutrosCaixa();
    return rotina(db, a.PCOD_EMP, a.PCOD_FIL, a.PDT_INI, a.PDT_FIM, eventosEntrada(tipo, false),
                  fontes, TextoTotalEntradas(tipo));
}

QList<EventoFluxoCaixa>
SP_ERP_CONS_FLXCX_SAIDAS_PERIODO_REALIZADO(db::Database &db,
                                           const SP_ERP_CONS_FLXCX_PERIODO_REALIZADO_Args &a)
{
    const auto tipo = TipoFluxoCaixa::Realizado;
    QList<Fonte> fontes = fontesSaida(tipo, false, regimeDe(a.PREGIME));
    // The reverse case: the credits are summed too and are not looked up.
    fontes << fonteOutrosCaixa();
    return rotina(db, a.PCOD_EMP, a.PCOD_FIL, a.PDT_INI, a.PDT_FIM, eventosSaida(tipo, false),
                  fontes, QString());
}

QList<EventoFluxoCaixa> SP_ERP_CONS_FLXCX_CTDESP_SAIDAS_PERIODO_REALIZADO(
    db::Database &db, const SP_ERP_CONS_FLXCX_CTDESP_SAIDAS_PERIODO_REALIZADO_Args &a)
{
    return rotinaConta(db, a.PCOD_EMP, a.PCOD_FIL, a.PDT_INI, a.PDT_FIM, a.PCOD_FORN,
                       a.PDESCRICAO, TipoFluxoCaixa::Realizado, regimeDe(a.PREGIME));
}

// Recognises headings by text alone, so these three texts must not be used for ordinary rows.
bool LinhaFluxoCaixa::cabecalho() const
{
    return evento == QString::fromUtf16(kFluxoDisponivel) ||
           evento == QString::fromUtf16(kFluxoEntradas) ||
           evento == QString::fromUtf16(kFluxoSaidas);
}

// A cell holding 0 counts as filled, and the row's total is not considered.
bool LinhaFluxoCaixa::vazia() const
{
    for (const auto &v : periodos)
        if (v)
            return false;
    return true;
}

double SaldoPortadoresFluxo(db::Database &db, int company, int codFil)
{
    // The join leaves out holders whose branch is not registered for the company.
    QString sql = u"SELECT P.COD_FIL, P.COD_PORT FROM CX_PORTADOR P JOIN TDIVISAO D ON"
                  " D.COD_EMP = P.COD_EMP AND D.COD_DIV = P.COD_FIL WHERE P.COD_EMP = ?"_s;
    QVariantList params{company};
    if (codFil != 0) {
        sql += u" AND P.COD_FIL = ?"_s;
        params << codFil;
    }
    // The holders are collected first, so the cursor is read to its end before CalculaSaldoCaixa
    // gets to use the same connection.
    QList<std::pair<int, int>> portadores;
    QSqlQuery q = db.exec(sql + u" ORDER BY P.COD_FIL, P.COD_PORT"_s, params);
    while (q.next())
        portadores << std::pair{q.value(0).toInt(), q.value(1).toInt()};
    double total = 0;
    for (const auto &[fil, port] : portadores) {
        const SaldoCaixa s = CalculaSaldoCaixa(db, company, fil, port, QDate(), QDate(), u"%"_s);
        // Every initialised holder counts, whatever it opened with.
        if (s.dtUltFechto.isValid())
            total = soma(total, s.saldoFim);
    }
    return total;
}

namespace {

struct ContaDespesa {
    int codigo = 0;
    QString descricao;
};

QList<ContaDespesa> contasDespesa(db::Database &db, int company)
{
    QList<ContaDespesa> out;
    // The order by code becomes the order of the account rows in the tables.
    QSqlQuery q = db.exec(u"SELECT COD_CONTA, DESCRICAO FROM CP_CONTASDESP WHERE COD_EMP = ?"
                          " ORDER BY COD_CONTA"_s,
                          {company});
    while (q.next())
        out << ContaDespesa{q.value(0).toInt(), FormataNomeProprio(q.value(1).toString().trimmed())};
    return out;
}

LinhaFluxoCaixa linha(const QString &evento, const QString &operacao = QString())
{
    LinhaFluxoCaixa l;
    l.evento = evento;
    l.operacao = operacao;
    return l;
}

// Zero sums and unused periods stay empty, so a row without movement has no cells at all.
void preenche(LinhaFluxoCaixa &l, const Periodos &ps, const Valores &v)
{
    for (qsizetype i = 0; i < ps.size() && i < kPeriodosFluxoCaixa; ++i)
        if (ps[i].usado() && v[i] && *v[i] != 0)
            l.periodos[i] = v[i];
}

// Gives the first row with that text, or -1. celula takes the -1 as an amount of 0, so a missing
// total row does not stop the calculation.
qsizetype procura(const QList<LinhaFluxoCaixa> &t, const QString &evento)
{
    for (qsizetype i = 0; i < t.size(); ++i)
        if (t[i].evento == evento)
            return i;
    return -1;
}

double celula(const QList<LinhaFluxoCaixa> &t, qsizetype linha, int periodo)
{
    return linha < 0 ? 0 : t[linha].periodos[periodo].value_or(0);
}

// Outflow total, net flow, accumulated balance, row totals and the display rounding.
void fecha(QList<LinhaFluxoCaixa> &t, TipoFluxoCaixa tipo, const Periodos &ps,
           FormatoValoresFluxo formato)
{
    const qsizetype saidas = procura(t, QString::fromUtf16(kFluxoSaidas));
    const qsizetype totSaidas = procura(t, TextoTotalSaidas(tipo));
    const qsizetype totEntradas = procura(t, TextoTotalEntradas(tipo));
    // Adds every row below the outflow heading to the end of the table. The total row is inside
    // that range but its cell is still empty, so it contributes 0. This must happen before the
    // closing rows are appended, and it writes 0 for a used period without outflows.
    for (qsizetype n = 0; n < ps.size() && n < kPeriodosFluxoCaixa; ++n) {
        if (!ps[n].usado() || saidas < 0 || totSaidas < 0)
            continue;
        double s = 0;
        for (qsizetype i = saidas + 1; i < t.size(); ++i)
            s = soma(s, t[i].periodos[n].value_or(0));
        t[totSaidas].periodos[n] = s;
    }
    t << linha(QString()) << linha(QString::fromUtf16(kFluxoLiquido))
      << linha(QString::fromUtf16(kFluxoSaldoAcumulado));
    // Taken after the appends, because growing the list can move its rows and leave an earlier
    // reference dangling.
    LinhaFluxoCaixa &liquido = t[t.size() - 2];
    double acumulado = 0, somaEntradas = 0, somaSaidas = 0;
    for (qsizetype n = 0; n < ps.size() && n < kPeriodosFluxoCaixa; ++n) {
        if (!ps[n].usado())
            continue;
        const double e = celula(t, totEntradas, int(n));
        const double s = celula(t, totSaidas, int(n));
        somaEntradas = soma(somaEntradas, e);
        somaSaidas = soma(somaSaidas, s);
        // The balance runs across the used periods in list order. Inflows of 100 and 50 against
        // outflows of 30 and 70 give net flows of 70 and -20 and accumulated balances of 70 and
        // 50.
        acumulado = ArredondaValor(acumulado + e - s, 2);
        liquido.periodos[n] = ArredondaValor(e - s, 2);
        t.last().periodos[n] = acumulado;
    }
    // In the forecast both total rows get a row total even when it is 0. In the realised table
    // they get one from the loop below, if it is not 0.
    if (tipo == TipoFluxoCaixa::Previsto) {
        if (totEntradas >= 0)
            t[totEntradas].total = somaEntradas;
        if (totSaidas >= 0)
            t[totSaidas].total = somaSaidas;
    }
    // Stops before the last two rows, net flow and accumulated balance, which get no row total:
    // adding up running balances would count the same money repeatedly.
    for (qsizetype i = 0; i + 2 < t.size(); ++i) {
        LinhaFluxoCaixa &l = t[i];
        if (l.cabecalho())
            continue;
        double s = 0;
        for (const auto &v : l.periodos)
            s = soma(s, v.value_or(0));
        if (s != 0)
            l.total = s;
    }
    // Cents are dropped last, from figures already summed in full. Two cells of 10.60 have a total
    // taken from 21.20, so the shown cells need not add up to the shown total.
    if (formato != FormatoValoresFluxo::ReaisSemCentavos)
        return;
    for (LinhaFluxoCaixa &l : t) {
        if (l.cabecalho())
            continue;
        for (auto &v : l.periodos)
            if (v)
                v = TruncaCentavos(*v);
        if (l.total)
            l.total = TruncaCentavos(*l.total);
    }
}

// One bar step per row or period handled, each seen by the observer.
void passo(jobs::JobControl *control, const QString &status, qsizetype linhas = 1)
{
    // The calculation can run without a progress bar.
    if (!control)
        return;
    // Cancelling is checked once per stage, before the bar moves.
    control->checkCancel();
    control->setStatus(status);
    // At least one step is made, even for a stage with no rows.
    for (qsizetype i = 0; i < qMax<qsizetype>(linhas, 1); ++i)
        control->advance();
}

qsizetype periodosUsados(const Periodos &ps)
{
    return std::count_if(ps.begin(), ps.end(),
                         [](const PeriodoFluxoCaixa &p) { return p.usado(); });
}

QList<LinhaFluxoCaixa> tabela(db::Database &db, int company, TipoFluxoCaixa tipo,
                              const Periodos &ps, const OpcoesFluxoCaixa &o,
                              const QList<ContaDespesa> &contas, double saldoPortadores,
                              jobs::JobControl *control)
{
    const bool previsto = tipo == TipoFluxoCaixa::Previsto;
    QList<LinhaFluxoCaixa> t;
    // The available balance opens the forecast table alone.
    if (previsto) {
        const QDate ini = ps.isEmpty() ? QDate() : ps.first().dtIni;
        const auto disp = SP_ERP_CONS_FLXCX_DISPONIVEL(
            db, {.PCOD_EMP = company,
                 .PCOD_FIL = o.consideraSaldoDisponivel ? o.codFil : 0,
                 .PSALDO_ATUAL = o.consideraSaldoDisponivel ? saldoPortadores : 0,
                 .PDT_INI = ini,
                 .PCONS_SLD_INI = o.consideraSaldoDisponivel ? u"S"_s : u"N"_s});
        for (const EventoFluxoCaixa &e : disp) {
            LinhaFluxoCaixa l = linha(e.evento, e.operacao);
            // The balance is an opening amount, so it goes in the first period's cell, and a zero
            // leaves that cell empty.
            if (e.valor && *e.valor != 0)
                l.periodos[0] = e.valor;
            t << l;
        }
        // This blank row closes the section; passosDaSecao depends on it to stop counting.
        t << linha(QString());
        passo(control, u"Processando Disponível..."_s, disp.size());
    }
    // One map receives the sums of every source of this table, inflows and outflows alike. Keys do
    // not clash, because events differ in text and accounts have an empty text with a code.
    Somas somas;
    const bool pedVenda = previsto && o.consideraPedidosVenda;
    const bool pedCompra = previsto && o.consideraPedidosCompra;
    QList<Fonte> entradas = fontesEntrada(tipo, pedVenda, o.regime);
    QList<Fonte> saidas = fontesSaida(tipo, pedCompra, o.regime);
    if (!previsto) {
        // Added on the inflow side alone although it also carries the debits. The outflow rows
        // find them in the shared map, and a second reading would double them.
        entradas << fonteOutrosCaixa();
    }
    for (const Fonte &f : entradas)
        somaFonte(db, company, o.codFil, ps, f, somas);
    passo(control, u"Processando Entradas..."_s,
          eventosEntrada(tipo, pedVenda).size() + periodosUsados(ps));
    for (const Fonte &f : saidas)
        somaFonte(db, company, o.codFil, ps, f, somas);
    // One statement serves all the accounts, and the rows below pick their sums by code.
    somaFonte(db, company, o.codFil, ps, fonteContas(tipo, o.regime), somas);
    // The bar advances as if each account had been handled period by period, although they were
    // read together.
    passo(control, u"Processando Saídas..."_s,
          eventosSaida(tipo, pedCompra).size() + periodosUsados(ps) * (1 + contas.size()));

    Valores totalEntradas{};
    for (const EventoFluxoCaixa &e : eventosEntrada(tipo, pedVenda)) {
        LinhaFluxoCaixa l = linha(e.evento, e.operacao);
        if (!e.sinal.isEmpty()) {
            // A key without sums gives a set of empty cells, so the row is listed with nothing in
            // it.
            const Valores v = somas.value(Chave{e.evento, 0, e.operacao});
            preenche(l, ps, v);
            // ps.value(n) tolerates a list shorter than the array by giving a default period.
            for (int n = 0; n < kPeriodosFluxoCaixa; ++n)
                if (ps.value(n).usado())
                    totalEntradas[n] = soma(totalEntradas[n].value_or(0), v[n].value_or(0));
        }
        t << l;
    }
    LinhaFluxoCaixa te = linha(TextoTotalEntradas(tipo));
    // A period whose inflows add up to 0 stays empty here, whereas fecha writes the 0 in the
    // outflow total.
    preenche(te, ps, totalEntradas);
    t << te << linha(QString());
    for (const EventoFluxoCaixa &e : eventosSaida(tipo, pedCompra)) {
        LinhaFluxoCaixa l = linha(e.evento, e.operacao);
        if (!e.sinal.isEmpty())
            preenche(l, ps, somas.value(Chave{e.evento, 0, e.operacao}));
        t << l;
    }
    const QStringList ops = previsto ? QStringList{u"E"_s, u"P"_s} : QStringList{u"E"_s};
    for (const ContaDespesa &c : contas)
        for (const QString &op : ops) {
            LinhaFluxoCaixa l = linha(c.descricao, op);
            // The code marks the row as an expense account, and passosDaSecao ends the outflow
            // routine's rows at the first one.
            l.codigo = c.codigo;
            preenche(l, ps, somas.value(Chave{QString(), c.codigo, op}));
            t << l;
        }
    // Has to be the last row before fecha, which adds up everything from the outflow heading to
    // the end.
    t << linha(TextoTotalSaidas(tipo));
    fecha(t, tipo, ps, o.formato);
    return t;
}

} // namespace

QList<DespesaGraficoFluxo>
SP_ERP_CONS_DESP_GRAFICO_FXCAIXA(db::Database &db, const SP_ERP_CONS_DESP_GRAFICO_FXCAIXA_Args &a)
{
    const TipoFluxoCaixa tipo = a.PTIPO == 1 ? TipoFluxoCaixa::Realizado : TipoFluxoCaixa::Previsto;
    const bool previsto = tipo == TipoFluxoCaixa::Previsto;
    const RegimeFluxoCaixa regime = regimeDe(a.PREGIME);
    // Here 0 includes the open orders, unlike the period routines, which expect "S".
    const bool pedidos = previsto && a.PCONS_PEDABE == 0;
    const Periodos ps = umPeriodo(a.PDT_INI, a.PDT_FIM);
    Somas s;
    for (const Fonte &f : fontesSaida(tipo, pedidos, regime))
        somaFonte(db, a.PCOD_EMP, a.PCOD_DIV, ps, f, s);
    // Read once into the outflow map; its credits are summed but not shown.
    if (!previsto)
        somaFonte(db, a.PCOD_EMP, a.PCOD_DIV, ps, fonteOutrosCaixa(), s);
    somaFonte(db, a.PCOD_EMP, a.PCOD_DIV, ps, fonteContas(tipo, regime), s);
    const auto valor = [&](const Chave &c) { return s.value(c).at(0).value_or(0); };
    QList<DespesaGraficoFluxo> out;
    // The two operations of an account are merged into one item. In the realised kind "P" has no
    // sum and adds 0.
    for (const ContaDespesa &c : contasDespesa(db, a.PCOD_EMP))
        out << DespesaGraficoFluxo{c.descricao, soma(valor({QString(), c.codigo, u"E"_s}),
                                                     valor({QString(), c.codigo, u"P"_s}))};
    out << DespesaGraficoFluxo{u"FORNECEDORES"_s,
                               valor({previsto ? kTitulosPagar : kTitulosPagos, 0, u"F"_s})};
    if (pedidos)
        out << DespesaGraficoFluxo{u"PEDIDOS DE COMPRAS"_s, valor({kPedidosCompra, 0, u"O"_s})};
    if (!previsto)
        out << DespesaGraficoFluxo{u"OUTRAS SAÍDAS CAIXA"_s, valor({kOutrasSaidas, 0, u"X"_s})};
    // Must follow the additions, since items are added whether or not they have an amount.
    out.removeIf([](const DespesaGraficoFluxo &d) { return d.total.value_or(0) == 0; });
    // Largest first. A stable sort keeps equal amounts in the order they were added: accounts by
    // code, then the fixed items.
    std::stable_sort(out.begin(), out.end(), [](const auto &x, const auto &y) {
        return x.total.value_or(0) > y.total.value_or(0);
    });
    return out;
}

ResultadoFluxoCaixa CalculaFluxoCaixa(db::Database &db, int company,
                                      const QList<PeriodoFluxoCaixa> &previstos,
                                      const QList<PeriodoFluxoCaixa> &realizados,
                                      const OpcoesFluxoCaixa &opcoes, jobs::JobControl *control)
{
    // The maximum is set before the first stage begins to advance the bar.
    if (control)
        control->setMaximum(kMaximoBarraFluxo);
    ResultadoFluxoCaixa r;
    // When the option is off, the holders' balances are not calculated and the result keeps its
    // initial value.
    if (opcoes.consideraSaldoDisponivel)
        r.saldoPortadores = SaldoPortadoresFluxo(db, company, opcoes.codFil);
    // Read once and shared, so both tables list the same accounts in the same order.
    const QList<ContaDespesa> contas = contasDespesa(db, company);
    r.previsto = tabela(db, company, TipoFluxoCaixa::Previsto, previstos, opcoes, contas,
                        r.saldoPortadores, control);
    // The balance passed is 0 because the realised table has no available section.
    r.realizado = tabela(db, company, TipoFluxoCaixa::Realizado, realizados, opcoes, contas, 0,
                         control);
    return r;
}

std::array<QList<PeriodoFluxoCaixa>, 2> TravaPeriodosFluxoCaixa(db::Database &db, int company,
                                                                const QDate &hoje)
{
    std::array<QList<PeriodoFluxoCaixa>, 2> periodos;
    // The two tables are locked in the same order on each call, so two runs for one company wait
    // for each other instead of deadlocking. The caller must hold a transaction, as the locks last
    // until it ends.
    for (TipoFluxoCaixa tipo : {TipoFluxoCaixa::Previsto, TipoFluxoCaixa::Realizado}) {
        const QString t = tabelaPeriodos(tipo);
        QSqlQuery q = db::lockRows(
            db, u"SELECT PERIODO FROM "_s + t + u" WHERE COD_EMP = ? ORDER BY PERIODO"_s, {company});
        bool algum = false;
        // Reads the locked rows to the end while noting whether there were any.
        while (q.next())
            algum = true;
        // A company without period rows gets them created, and the read below then picks them up.
        if (!algum)
            SemeiaTesourariaEmpresa(db, company);
        QList<PeriodoFluxoCaixa> ps = TdmTesouraria(db).Periodos(company, tipo);
        // With no period in use, the first one becomes today alone, so the calculation has
        // something to work on.
        if (UltimoPeriodoUsado(ps) == 0 && !ps.isEmpty()) {
            db.write(u"UPDATE "_s + t +
                         u" SET DT_INI = ?, DT_FIM = ? WHERE COD_EMP = ? AND PERIODO = ?"_s,
                     {hoje.startOfDay(), hoje.startOfDay(), company, ps.first().periodo});
            // Repeats the write in the list already read, so no second read is needed.
            ps.first().dtIni = hoje;
            ps.first().dtFim = hoje;
        }
        // Position 0 is the forecast and 1 the realised kind, the order ProcessaFluxoCaixa
        // expects.
        periodos[tipo == TipoFluxoCaixa::Previsto ? 0 : 1] = ps;
    }
    return periodos;
}

ResultadoFluxoCaixa ProcessaFluxoCaixa(db::Database &db, int company, const QDate &hoje,
                                       const OpcoesFluxoCaixa &opcoes, jobs::JobControl *control)
{
    ResultadoFluxoCaixa r;
    // The block may run more than once, so it must leave nothing behind from a failed attempt: `r`
    // is replaced as a whole and the writes belong to the transaction.
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        const auto periodos = TravaPeriodosFluxoCaixa(db, company, hoje);
        r = CalculaFluxoCaixa(db, company, periodos[0], periodos[1], opcoes, control);
        // The locks are held through the calculation, so the periods cannot be changed between
        // being read and being used.
        tx.commit();
    });
    return r;
}

double SomaSaldosPortadoresSelecionados(db::Database &db, int company, int codFil,
                                        const QList<int> &portadores, const QDate &ate)
{
    double total = 0;
    // Sums the given holders of one branch up to `ate`. A holder listed twice counts twice, and
    // one without a valid closing date is left out, as in SaldoPortadoresFluxo.
    for (int port : portadores) {
        const SaldoCaixa s = CalculaSaldoCaixa(db, company, codFil, port, QDate(), ate, u"%"_s);
        if (s.dtUltFechto.isValid())
            total = soma(total, s.saldoFim);
    }
    return total;
}

void LimpaPeriodosFluxoCaixa(db::Database &db, int company, TipoFluxoCaixa tipo)
{
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        const QString t = tabelaPeriodos(tipo);
        // Locks the same rows as TravaPeriodosFluxoCaixa, so clearing waits for a calculation in
        // progress.
        db::lockRows(db, u"SELECT PERIODO FROM "_s + t + u" WHERE COD_EMP = ?"_s, {company});
        db.write(u"UPDATE "_s + t + u" SET DT_INI = NULL, DT_FIM = NULL WHERE COD_EMP = ?"_s,
                 {company});
        tx.commit();
    });
}

namespace {

// A missing value, a text that is not a whole number or a negative one gives the default. Blanks
// around it are accepted, and 0 is valid: " 250 " reads as 250 and "-1" as `padrao`.
int pausaLida(const QString &nome, int padrao)
{
    const auto v = registryRead(chaveSistemaTarvo() + u"\\FluxoCaixa"_s, nome);
    if (!v)
        return padrao;
    bool ok = false;
    const int ms = v->toString().trimmed().toInt(&ok);
    return ok && ms >= 0 ? ms : padrao;
}

} // namespace

PausasFluxoCaixa LePausasFluxoCaixa()
{
    // The defaults are those of a freshly made PausasFluxoCaixa, so they are kept in one place.
    const PausasFluxoCaixa padrao;
    return {.linhaMs = pausaLida(u"PausaLinha"_s, padrao.linhaMs),
            .linhaAnaliticoMs = pausaLida(u"PausaLinhaAnalitico"_s, padrao.linhaAnaliticoMs),
            .finalMs = pausaLida(u"PausaFinal"_s, padrao.finalMs)};
}

namespace {

enum class SecaoFluxo { Nenhuma, Disponivel, Entradas, Saidas };

// The statuses of one table's rows of a section, in row order.
QStringList passosDaSecao(const QList<LinhaFluxoCaixa> &t, SecaoFluxo quer, TipoFluxoCaixa tipo)
{
    QStringList out;
    // Remembers which section the current row is in. A heading switches it before the row is
    // tested, so the heading itself yields a status.
    SecaoFluxo secao = SecaoFluxo::Nenhuma;
    const QString status = quer == SecaoFluxo::Disponivel ? u"Processando Disponível..."_s
                           : quer == SecaoFluxo::Entradas ? u"Processando Entradas..."_s
                                                          : u"Processando Saídas..."_s;
    for (const LinhaFluxoCaixa &l : t) {
        if (l.evento == kFluxoDisponivel)
            secao = SecaoFluxo::Disponivel;
        else if (l.evento == kFluxoEntradas)
            secao = SecaoFluxo::Entradas;
        else if (l.evento == kFluxoSaidas)
            secao = SecaoFluxo::Saidas;
        // A blank row ends the section and yields no status. The outflow section is not ended this
        // way but by the break below.
        if (l.separador() && secao != SecaoFluxo::Saidas) {
            secao = SecaoFluxo::Nenhuma;
            continue;
        }
        // The outflow routine's rows end where the expense accounts begin.
        if (secao == SecaoFluxo::Saidas && (l.codigo || l.evento == TextoTotalSaidas(tipo)))
            break;
        // The inflow total stands before the blank row, so it is counted: a forecast with sales
        // orders gives 5 inflow statuses (heading, three events, total).
        if (secao == quer)
            out << status;
    }
    return out;
}

} // namespace

// Alternates forecast and realised section by section, while the calculation finishes the forecast
// table first. With orders on both sides the list has 3 + 5 + 4 + 3 + 3 = 18 entries.
QStringList PassosVisiveisFluxoCaixa(const ResultadoFluxoCaixa &r)
{
    constexpr auto P = TipoFluxoCaixa::Previsto;
    constexpr auto R = TipoFluxoCaixa::Realizado;
    return passosDaSecao(r.previsto, SecaoFluxo::Disponivel, P) +
           passosDaSecao(r.previsto, SecaoFluxo::Entradas, P) +
           passosDaSecao(r.realizado, SecaoFluxo::Entradas, R) +
           passosDaSecao(r.previsto, SecaoFluxo::Saidas, P) +
           passosDaSecao(r.realizado, SecaoFluxo::Saidas, R);
}

} // namespace tarvo::treasury
