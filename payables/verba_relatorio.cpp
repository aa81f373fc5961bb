/*
 * Builds the allowance statements from VD_VBEXTRATO: the query functions assemble SQL with a
 * parameter list kept in step and return row sets, and the Monta functions turn those rows into
 * titles, columns and text lines for printing. Balances start from a reference entry, which is the
 * seller's last closing (TIPO 'F') or, with a period and no closing, his first entry. The opening
 * balance and the listed rows must agree on that reference, or an entry is counted twice or lost.
 * Amounts are signed, so a balance is a plain sum.
 */
#include "payables/verba_relatorio.h"

#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/like_pattern.h"
#include "payables/verba_comercial.h"

#include <QSqlQuery>

namespace tarvo::payables {

using namespace Qt::StringLiterals;

namespace {

// The seller's last closing, for a statement row E of any seller.
const char kUltimoFechamento[] =
    "(SELECT MAX(F.SEQ) FROM VD_VBEXTRATO F WHERE F.COD_EMP = E.COD_EMP AND"
    " F.COD_VEND = E.COD_VEND AND F.TIPO = 'F')";

// Null, blank and "T" all mean no restriction by account. The comparison with "T" is exact, which
// suits the codes from CodigoContaVerba: they are already trimmed and in upper case.
bool todasContas(const QVariant &conta)
{
    return conta.isNull() || conta.toString().trimmed().isEmpty() || conta.toString() == u"T"_s;
}

// The account and period conditions over E, when given.
void filtraContaPeriodo(QString &sql, QVariantList &params, const QVariant &conta,
                        const std::optional<QDate> &inicio, const std::optional<QDate> &fim)
{
    // The conditions begin with " AND", so the SQL must already have its WHERE, and the values are
    // appended in the order of their question marks. Call this at the point where the text so far
    // and the list so far match.
    if (!todasContas(conta)) {
        sql += u" AND E.COD_CONTA = ?"_s;
        params << conta.toString();
    }
    // A period needs both dates; one alone is ignored. Both ends are included. Callers that want
    // the account condition alone pass std::nullopt twice.
    if (inicio && fim) {
        sql += u" AND E.DATA BETWEEN ? AND ?"_s;
        params << *inicio << *fim;
    }
}

// The extra condition on the detailed statement. It also decides which descriptive columns the
// query returns, so a printed layout must not ask for a column its cut does not select.
enum class Recorte { Nenhum, Cliente, Produto, Classe };

db::RowSet analitico(db::Database &db, const SP_ERP_VBREL_ANALIT_ULTFECHTO_Args &a, Recorte r,
                     int codigo)
{
    const bool comPeriodo = a.PDT_INICIAL && a.PDT_FINAL;
    QString sql = u"SELECT E.DATA, CASE E.TIPO WHEN 'E' THEN 'Entrada' WHEN 'S' THEN 'Saída'"
                  " ELSE 'Fechto.' END AS TIPO_NAME, CASE WHEN E.STATUS = '1' THEN"
                  " 'Utilizado' ELSE 'Aberto' END AS STATUS_NAME, CASE WHEN E.ORIGEM = '1' THEN"
                  " 'Manual' ELSE 'Automático' END AS ORIGEM_NAME, E.VLR_MOVTO, E.NUM_DOC,"
                  " E.COD_FIL_VDA, E.COD_PEDVDA, E.COD_FIL_MOVTO, E.COD_MOV, E.ITEM, E.COD_PROD,"
                  " P.DESCRICAO"_s;
    // DESC_EVENT exists without a cut and for the client cut, NOME_FANTASIA only without a cut.
    // The joins behind them are present in every case.
    if (r == Recorte::Nenhum || r == Recorte::Cliente)
        sql += u", V.DESCRICAO AS DESC_EVENT"_s;
    if (r == Recorte::Nenhum)
        sql += u", C.NOME_FANTASIA"_s;
    // Left joins keep entries that have no product, event or order. The order must also agree in
    // branch and seller, so an entry whose order now belongs to another seller is still listed,
    // but without a client name. A null STATUS is treated as '0' and therefore kept.
    sql += u" FROM VD_VBEXTRATO E"
           " LEFT JOIN CE_PRODUTOS P ON P.COD_EMP = E.COD_EMP AND P.COD_PROD = E.COD_PROD"
           " LEFT JOIN VD_VBEVENTO V ON V.COD_EMP = E.COD_EMP AND V.COD_EVTO = E.COD_EVTO"
           " LEFT JOIN PV_PEDIDO O ON O.COD_EMP = E.COD_EMP AND O.COD_PED = E.COD_PEDVDA"
           " AND O.COD_DIV = E.COD_FIL_VDA AND O.COD_VEND = E.COD_VEND"
           " LEFT JOIN TCLIENTES C ON C.COD_EMP = O.COD_EMP AND C.COD_CLI = O.COD_CLI"
           " WHERE E.COD_EMP = ? AND COALESCE(E.STATUS, '0') <> 'C'"_s;
    QVariantList params{a.PCOD_EMP};
    // A seller code of 0 or less means all sellers; the reference below is then worked out for
    // each entry's own seller.
    if (a.PCOD_VEND > 0) {
        sql += u" AND E.COD_VEND = ?"_s;
        params << a.PCOD_VEND;
    }
    // With a period the reference entry opens the previous balance; without, the closing
    // entry is the statement's first line.
    const QString ultimo = QString::fromLatin1(kUltimoFechamento);
    // With the last closing at SEQ 40 a period lists from 41 on, and without a period the list
    // begins with 40 itself. For a seller who never closed, a period leaves out his first entry,
    // while the other form lists everything from 0. SaldoAnteriorAnaliticoVerba accounts for the
    // entry left out.
    sql += comPeriodo ? u" AND E.SEQ > COALESCE(%1, (SELECT MIN(F.SEQ) FROM VD_VBEXTRATO F"
                        " WHERE F.COD_EMP = E.COD_EMP AND F.COD_VEND = E.COD_VEND))"_s.arg(ultimo)
                      : u" AND E.SEQ >= COALESCE(%1, 0)"_s.arg(ultimo);
    filtraContaPeriodo(sql, params, a.PCOD_CONTA, a.PDT_INICIAL, a.PDT_FINAL);
    // The client condition sits on a left-joined table, so it also drops the entries without a
    // matching order.
    if (r == Recorte::Cliente)
        sql += u" AND O.COD_CLI = ?"_s;
    else if (r == Recorte::Produto)
        sql += u" AND E.COD_PROD = ?"_s;
    else if (r == Recorte::Classe)
        sql += u" AND P.CLASSE = ?"_s;
    // The code goes last because its condition is the last one with a question mark; without a cut
    // there is neither.
    if (r != Recorte::Nenhum)
        params << codigo;
    // The running balance in MontaExtratoAnaliticoVerba is added up row by row, so this order
    // determines the balance printed on each line.
    sql += u" ORDER BY E.SEQ"_s;
    QSqlQuery q = db.exec(sql, params);
    return db::RowSet::fromQuery(q);
}

} // namespace

// Reduces the text to its first letter in upper case: " vendas" gives "V", and "Todas" gives "T",
// which todasContas reads as no restriction. Blank text gives null, with the same effect.
QVariant CodigoContaVerba(const QString &textoConta)
{
    const QString t = textoConta.trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t.left(1).toUpper());
}

db::RowSet SP_ERP_VBREL_ANALIT_ULTFECHTO(db::Database &db,
                                         const SP_ERP_VBREL_ANALIT_ULTFECHTO_Args &a)
{
    return analitico(db, a, Recorte::Nenhum, 0);
}

db::RowSet SP_ERP_VBREL_ANALIT_ULTFECHTO_POR_CLI(db::Database &db,
                                                 const SP_ERP_VBREL_ANALIT_ULTFECHTO_Args &a,
                                                 int PCOD_CLI)
{
    return analitico(db, a, Recorte::Cliente, PCOD_CLI);
}

db::RowSet SP_ERP_VBREL_ANALIT_ULTFECHTO_POR_PROD(db::Database &db,
                                                  const SP_ERP_VBREL_ANALIT_ULTFECHTO_Args &a,
                                                  int PCOD_PROD)
{
    return analitico(db, a, Recorte::Produto, PCOD_PROD);
}

db::RowSet SP_ERP_VBREL_ANALIT_ULTFECHTO_POR_CLASSE(db::Database &db,
                                                    const SP_ERP_VBREL_ANALIT_ULTFECHTO_Args &a,
                                                    int PCOD_CLASSE)
{
    return analitico(db, a, Recorte::Classe, PCOD_CLASSE);
}

// One row for each seller of the company with his last closing and current balance. The left join
// keeps sellers who never closed, with a null date and an opening balance of 0. A closing of
// 100.00 followed by entries of 30.00 and -10.00 gives a current balance of 120.00.
db::RowSet PRC_AFVC_CONS_VBCOMERCIAL_SINT_II(db::Database &db, int PCOD_EMP,
                                             const QVariant &PCOD_CONTA,
                                             std::optional<QDate> PDT_INICIAL,
                                             std::optional<QDate> PDT_FINAL)
{
    // Becomes a correlated subquery: S and F are the seller and his closing in the outer
    // statement, so this text cannot run on its own.
    QString soma = u"SELECT SUM(E.VLR_MOVTO) FROM VD_VBEXTRATO E WHERE E.COD_EMP = S.COD_EMP"
                   " AND E.COD_VEND = S.COD_VEND AND E.SEQ > COALESCE(F.SEQ, 0)"
                   " AND COALESCE(E.STATUS, '0') <> 'C'"_s;
    QVariantList params;
    filtraContaPeriodo(soma, params, PCOD_CONTA, PDT_INICIAL, PDT_FINAL);
    const QString sql =
        u"SELECT S.COD_VEND, S.NOME, F.DATA AS DT_ULT_FECHTO,"
        " COALESCE(F.VLR_MOVTO, 0) AS SALDO_ULT_FECHTO,"
        " COALESCE(F.VLR_MOVTO, 0) + COALESCE((%1), 0) AS SALDO_ATUAL"
        " FROM VD_VENDEDOR S LEFT JOIN VD_VBEXTRATO F ON F.COD_EMP = S.COD_EMP"
        " AND F.COD_VEND = S.COD_VEND AND F.TIPO = 'F' AND F.SEQ = (SELECT MAX(X.SEQ) FROM"
        " VD_VBEXTRATO X WHERE X.COD_EMP = S.COD_EMP AND X.COD_VEND = S.COD_VEND AND"
        " X.TIPO = 'F') WHERE S.COD_EMP = ? ORDER BY S.NOME, S.COD_VEND"_s.arg(soma);
    // The subquery stands in the select list, ahead of the outer WHERE, so its parameters come
    // first and the company last.
    QSqlQuery q = db.exec(sql, params << PCOD_EMP);
    return db::RowSet::fromQuery(q);
}

// Balance carried into the detailed statement. Without the account option it is the amount of the
// last closing, or 0. With it, the reference entry's amount is taken if it belongs to the account,
// plus what was posted after that entry and before the start date.
double SaldoAnteriorAnaliticoVerba(db::Database &db, int company, int seller, bool porConta,
                                   const QVariant &conta, const QDate &inicio)
{
    int referencia = UltimoFechamentoVerba(db, company, seller);
    if (referencia == 0) {
        if (!porConta)
            return 0;
        // The same fallback as in the listing: analitico leaves this first entry out when there is
        // a period, so its amount has to enter here. A seller without entries gives a null MIN,
        // hence 0.
        referencia = db.scalar(u"SELECT MIN(SEQ) FROM VD_VBEXTRATO WHERE COD_EMP = ? AND"
                               " COD_VEND = ?"_s,
                               {company, seller})
                         .toInt();
        if (referencia == 0)
            return 0;
    }
    QSqlQuery r = db.exec(u"SELECT VLR_MOVTO, COD_CONTA FROM VD_VBEXTRATO WHERE COD_EMP = ? AND"
                          " SEQ = ?"_s,
                          {company, referencia});
    double saldo = 0;
    // A reference entry of another account contributes nothing, but its number still marks where
    // the sum below begins.
    if (r.next() && (!porConta || todasContas(conta) || r.value(1).toString() == conta.toString()))
        saldo = r.value(0).toDouble();
    if (!porConta || !inicio.isValid())
        return saldo;
    // Strictly before the start date, because the listing includes that day. With a reference of
    // 100.00, 20.00 posted on the 3rd and a start on the 5th, the result is 120.00; an entry on
    // the 5th shows up as a line instead.
    QString sql = u"SELECT SUM(E.VLR_MOVTO) FROM VD_VBEXTRATO E WHERE E.COD_EMP = ? AND"
                  " E.COD_VEND = ? AND E.SEQ > ? AND E.DATA < ?"
                  " AND COALESCE(E.STATUS, '0') <> 'C'"_s;
    QVariantList params{company, seller, referencia, inicio};
    filtraContaPeriodo(sql, params, conta, std::nullopt, std::nullopt);
    return saldo + db.scalar(sql, params).toDouble();
}

// Returns the statement and its values without running them. It finds clients whose orders have
// entries from the seller's last closing on, the closing's number included. The inner joins leave
// out entries without an order, and DISTINCT reduces a client with many entries to one row.
QPair<QString, QVariantList> ComandoPesquisaClientesExtratoVerba(int company, int seller,
                                                                std::optional<int> codigo,
                                                                const QString &nome)
{
    QString sql = u"SELECT DISTINCT C.COD_CLI, C.NOME_FANTASIA FROM VD_VBEXTRATO E"
                  " JOIN PV_PEDIDO O ON O.COD_EMP = E.COD_EMP AND O.COD_DIV = E.COD_FIL_VDA"
                  " AND O.COD_PED = E.COD_PEDVDA AND O.COD_VEND = E.COD_VEND"
                  " JOIN TCLIENTES C ON C.COD_EMP = O.COD_EMP AND C.COD_CLI = O.COD_CLI"
                  " WHERE E.COD_EMP = ?"_s;
    QVariantList params{company};
    if (seller > 0) {
        sql += u" AND E.COD_VEND = ?"_s;
        params << seller;
    }
    sql += u" AND E.SEQ >= COALESCE(%1, 0)"_s.arg(QString::fromLatin1(kUltimoFechamento));
    // A given code takes precedence and the name is then ignored. With neither, all the clients in
    // range are listed.
    if (codigo) {
        sql += u" AND C.COD_CLI = ?"_s;
        params << *codigo;
    } else if (!nome.trimmed().isEmpty()) {
        // Both sides are put in upper case, so the search does not depend on how the name was
        // typed.
        sql += u" AND UPPER(C.NOME_FANTASIA)"_s + db::likeOperator();
        params << db::likeContains(nome.trimmed().toUpper());
    }
    sql += u" ORDER BY C.NOME_FANTASIA, C.COD_CLI"_s;
    return {sql, params};
}

db::RowSet PesquisaClientesExtratoVerba(db::Database &db, int company, int seller,
                                        std::optional<int> codigo, const QString &nome)
{
    const auto [sql, params] = ComandoPesquisaClientesExtratoVerba(company, seller, codigo, nome);
    QSqlQuery q = db.exec(sql, params);
    return db::RowSet::fromQuery(q);
}

namespace {

QString valor(double v)
{
    return formatFloat(u"#,##0.00"_s, v);
}

// The same rule as in the queries: a seller code above 0 is one seller, anything else is all of
// them.
QString linhaVendedor(const FiltroRelatorioVerba &f)
{
    return f.vendedor > 0 ? u"Vendedor: "_s + f.nomeVendedor : u"Vendedor: TODOS"_s;
}

// A null becomes an empty cell.
QString texto(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

} // namespace

// One line per day with a running balance. The query delivers the opening balance in VLR_SALDO,
// and the days' amounts are added to it here.
ExtratoVerbaImpresso MontaExtratoSinteticoVerba(db::Database &db, int company,
                                                const FiltroRelatorioVerba &f)
{
    ExtratoVerbaImpresso e;
    e.titulo = u"[ Extrato Sintético ]"_s;
    e.vendedor = linhaVendedor(f);
    e.colunas = {u"Data"_s, u"Vlr. Entrada"_s, u"Vlr. Saída"_s, u"Saldo"_s};
    e.colunaSaldo = 3;
    SP_ERP_CONSVBCOMERCIAL_SINT_ULTFECHTO_Args a{.PCOD_EMP = company, .PCOD_VEND = f.vendedor};
    // Account and dates are passed on only with this option; otherwise they stay unset in the
    // arguments, whatever the filter contains.
    if (f.porConta) {
        a.PCOD_CONTA = CodigoContaVerba(f.textoConta);
        a.PDT_INICIAL = f.inicio;
        a.PDT_FINAL = f.fim;
    }
    const db::RowSet dias = SP_ERP_CONSVBCOMERCIAL_SINT_ULTFECHTO(db, a);
    double saldo = 0;
    for (int i = 0; i < dias.size(); ++i) {
        const double entrada = dias.value(i, u"VLR_ENTRADA"_s).toDouble();
        const double saida = dias.value(i, u"VLR_SAIDA"_s).toDouble();
        // Only the first row's VLR_SALDO is read, since the later rows hold 0 there.
        if (i == 0)
            saldo = dias.value(i, u"VLR_SALDO"_s).toDouble();
        // VLR_SAIDA is already negative and is therefore added: 100.00 with 50.00 in and -20.00
        // out gives 130.00. Rounding at each step keeps binary fractions from building up over
        // many days.
        saldo = ArredondaValor(saldo + entrada + saida, 2);
        e.linhas << QStringList{db::toDate(dias.value(i, u"DATA"_s)).toString(u"dd/MM/yyyy"_s),
                                valor(entrada), valor(saida), valor(saldo)};
    }
    e.saldoAnterior = valor(dias.value(0, u"VLR_SALDO"_s).toDouble());
    e.saldoAtual = valor(saldo);
    return e;
}

// One line per entry with a running balance, in landscape. The account code is converted once and
// given to both the opening balance and the listing, so that the two restrict to the same account.
ExtratoVerbaImpresso MontaExtratoAnaliticoVerba(db::Database &db, int company,
                                                const FiltroRelatorioVerba &f)
{
    ExtratoVerbaImpresso e;
    e.titulo = u"[ Extrato Analítico ]"_s;
    e.vendedor = linhaVendedor(f);
    e.colunas = {u"Data"_s, u"Vlr. Movto"_s, u"Fil."_s, u"Num."_s,  u"Fil."_s,  u"Num."_s,
                 u"Tipo"_s, u"Cliente"_s,    u"It."_s,  u"Prod."_s, u"Saldo"_s, u"Evento"_s};
    e.larguras = {9, 9, 4, 7, 4, 7, 7, 18, 4, 22, 9, 14};
    // Zero-based index of "Saldo" in the columns above; move it along when a column is added
    // before it.
    e.colunaSaldo = 10;
    e.paisagem = true;
    const QVariant conta = f.porConta ? CodigoContaVerba(f.textoConta) : QVariant();
    const double anterior =
        SaldoAnteriorAnaliticoVerba(db, company, f.vendedor, f.porConta, conta, f.inicio);
    e.saldoAnterior = valor(anterior);
    SP_ERP_VBREL_ANALIT_ULTFECHTO_Args a{
        .PCOD_EMP = company, .PCOD_VEND = f.vendedor, .PCOD_CONTA = conta};
    if (f.porConta) {
        a.PDT_INICIAL = f.inicio;
        a.PDT_FINAL = f.fim;
    }
    const db::RowSet r = SP_ERP_VBREL_ANALIT_ULTFECHTO(db, a);
    // With a period the reference entry is not among the rows, so the balance starts from the
    // previous one. Without it the closing is itself the first row: starting from 0, a closing of
    // 100.00 and an entry of 20.00 print 100.00 and 120.00, where starting from the previous
    // balance would count the closing twice.
    double saldo = f.porConta ? anterior : 0;
    for (int i = 0; i < r.size(); ++i) {
        const auto campo = [&](const char *nome) {
            return texto(r.value(i, QString::fromLatin1(nome)));
        };
        saldo = ArredondaValor(saldo + r.value(i, u"VLR_MOVTO"_s).toDouble(), 2);
        const QString produto = (campo("COD_PROD") + u" "_s + campo("DESCRICAO")).trimmed();
        // The cells follow the order of the column captions. Of the two "Fil."/"Num." pairs the
        // first is the order's, the second the movement's.
        e.linhas << QStringList{db::toDate(r.value(i, u"DATA"_s)).toString(u"dd/MM/yyyy"_s),
                                valor(r.value(i, u"VLR_MOVTO"_s).toDouble()),
                                campo("COD_FIL_VDA"),
                                campo("COD_PEDVDA"),
                                campo("COD_FIL_MOVTO"),
                                campo("COD_MOV"),
                                campo("TIPO_NAME"),
                                campo("NOME_FANTASIA"),
                                campo("ITEM"),
                                produto,
                                valor(saldo),
                                campo("DESC_EVENT")};
    }
    e.saldoAtual = valor(saldo);
    return e;
}


namespace {

// The seller's, or every seller's, entries E of the company.
void filtraVendedor(QString &sql, QVariantList &params, int company, int seller)
{
    // The company's question mark is already in the caller's SQL, so the value is added even when
    // no seller condition is. Call this before appending further conditions, while the company is
    // the next value due.
    params << company;
    if (seller > 0) {
        sql += u" AND E.COD_VEND = ?"_s;
        params << seller;
    }
}

// Where E's seller counts from: his last closing; with a period, his first entry when he never
// closed (that entry opening the previous balance).
QString referenciaVerba(bool comPeriodo)
{
    const QString ultimo = QString::fromLatin1(kUltimoFechamento);
    return comPeriodo ? u"COALESCE(%1, (SELECT MIN(F.SEQ) FROM VD_VBEXTRATO F WHERE"
                        " F.COD_EMP = E.COD_EMP AND F.COD_VEND = E.COD_VEND))"_s.arg(ultimo)
                      : u"COALESCE(%1, 0)"_s.arg(ultimo);
}

} // namespace

// Totals per day after the reference entry, with the opening balance in the first row. It runs in
// steps: read the reference entries, with a period add what lies before its start, then group the
// remaining entries by day.
db::RowSet SP_ERP_CONSVBCOMERCIAL_SINT_ULTFECHTO(db::Database &db,
                                                 const SP_ERP_CONSVBCOMERCIAL_SINT_ULTFECHTO_Args &a)
{
    const bool comPeriodo = a.PDT_INICIAL && a.PDT_FINAL;
    // One seller without period or account goes to the overload that takes just company and
    // seller.
    if (a.PCOD_VEND > 0 && !comPeriodo && todasContas(a.PCOD_CONTA))
        return SP_ERP_CONSVBCOMERCIAL_SINT_ULTFECHTO(db, a.PCOD_EMP, a.PCOD_VEND);
    const QString referencia = referenciaVerba(comPeriodo);
    const bool umaConta = !todasContas(a.PCOD_CONTA);
    // The reference entries: their count, their amount when of the account, their last day.
    QString sql = u"SELECT COUNT(*), SUM(%1), MAX(E.DATA) FROM VD_VBEXTRATO E WHERE"
                  " E.COD_EMP = ?"_s.arg(umaConta ? u"CASE WHEN E.COD_CONTA = ? THEN E.VLR_MOVTO"
                                                    " ELSE 0 END"_s
                                                  : u"E.VLR_MOVTO"_s);
    QVariantList params;
    // The CASE with its question mark stands in the select list, ahead of the company, so the
    // account must be the first value.
    if (umaConta)
        params << a.PCOD_CONTA.toString();
    filtraVendedor(sql, params, a.PCOD_EMP, a.PCOD_VEND);
    QSqlQuery r = db.exec(sql + u" AND E.SEQ = "_s + referencia, params);
    // An aggregate without GROUP BY returns one row even when nothing matches; the count then
    // tells whether there was a reference entry, and a null sum reads as 0.
    r.next();
    const bool temReferencia = r.value(0).toInt() > 0;
    double saldo = r.value(1).toDouble();
    QDate dia = comPeriodo ? *a.PDT_INICIAL : db::toDate(r.value(2));
    if (comPeriodo) {
        QString antes = u"SELECT SUM(E.VLR_MOVTO) FROM VD_VBEXTRATO E WHERE E.COD_EMP = ?"_s;
        QVariantList pa;
        filtraVendedor(antes, pa, a.PCOD_EMP, a.PCOD_VEND);
        // Entries after the reference but before the first day are folded into the opening
        // balance. The start day itself belongs to the daily rows, whose period includes it, so no
        // day is counted on both sides.
        antes += u" AND E.SEQ > "_s + referencia +
                 u" AND E.DATA < ? AND COALESCE(E.STATUS, '0') <> 'C'"_s;
        pa << *a.PDT_INICIAL;
        filtraContaPeriodo(antes, pa, a.PCOD_CONTA, std::nullopt, std::nullopt);
        saldo += db.scalar(antes, pa).toDouble();
    }
    // Credits and debits are separated by TIPO, not by sign, so the debit column keeps its
    // negative amounts.
    QString dias = u"SELECT E.DATA, COALESCE(SUM(CASE WHEN E.TIPO = 'E' THEN E.VLR_MOVTO ELSE 0"
                   " END), 0), COALESCE(SUM(CASE WHEN E.TIPO = 'S' THEN E.VLR_MOVTO ELSE 0 END),"
                   " 0) FROM VD_VBEXTRATO E WHERE E.COD_EMP = ?"_s;
    QVariantList pd;
    filtraVendedor(dias, pd, a.PCOD_EMP, a.PCOD_VEND);
    dias += u" AND E.SEQ > "_s + referencia +
            u" AND COALESCE(E.STATUS, '0') <> 'C' AND E.TIPO <> 'F'"_s;
    filtraContaPeriodo(dias, pd, a.PCOD_CONTA, a.PDT_INICIAL, a.PDT_FINAL);
    QSqlQuery q = db.exec(dias + u" GROUP BY E.DATA ORDER BY E.DATA"_s, pd);
    db::RowSet result;
    result.columns << u"VLR_SALDO"_s << u"VLR_ENTRADA"_s << u"VLR_SAIDA"_s << u"DATA"_s;
    saldo = ArredondaValor(saldo, 2);
    // The opening balance goes into the first row and 0 into the rest: with 100.00 and three days
    // the column holds 100.00, 0 and 0. MontaExtratoSinteticoVerba relies on this.
    while (q.next())
        result.rows << QVariantList{result.rows.isEmpty() ? saldo : 0.0,
                                    ArredondaValor(q.value(1).toDouble(), 2),
                                    ArredondaValor(q.value(2).toDouble(), 2),
                                    QDateTime(db::toDate(q.value(0)), QTime(0, 0))};
    // With no movement in range one row with zero amounts still carries the balance. It is dated
    // with the period's start, or without a period with the day of the latest reference entry.
    // Without any reference entry the result stays empty.
    if (result.rows.isEmpty() && temReferencia)
        result.rows << QVariantList{saldo, 0.0, 0.0, QDateTime(dia, QTime(0, 0))};
    return result;
}

// Searches the company's whole product table; unlike the client search it does not look at the
// entries. A code takes precedence over the description here as well.
QPair<QString, QVariantList> ComandoPesquisaProdutosExtratoVerba(int company,
                                                                std::optional<int> codigo,
                                                                const QString &descricao)
{
    QString sql = u"SELECT COD_PROD, DESCRICAO FROM CE_PRODUTOS WHERE COD_EMP = ?"_s;
    QVariantList params{company};
    if (codigo) {
        sql += u" AND COD_PROD = ?"_s;
        params << *codigo;
    } else if (!descricao.trimmed().isEmpty()) {
        sql += u" AND UPPER(DESCRICAO)"_s + db::likeOperator();
        params << db::likeContains(descricao.trimmed().toUpper());
    }
    return {sql + u" ORDER BY DESCRICAO, COD_PROD"_s, params};
}

db::RowSet PesquisaProdutosExtratoVerba(db::Database &db, int company, std::optional<int> codigo,
                                        const QString &descricao)
{
    const auto [sql, params] = ComandoPesquisaProdutosExtratoVerba(company, codigo, descricao);
    QSqlQuery q = db.exec(sql, params);
    return db::RowSet::fromQuery(q);
}

// Reads the number in front of the first dash: "123 - Parafuso" gives 123. Text without a number
// there, an empty one included, gives no value.
std::optional<int> CodigoResultadoPesquisaVerba(const QString &escolhido)
{
    bool ok = false;
    const int codigo = escolhido.section(QLatin1Char('-'), 0, 0).trimmed().toInt(&ok);
    return ok ? std::optional<int>(codigo) : std::nullopt;
}

namespace {

struct PeriodoVerba {
    QVariant conta;
    std::optional<QDate> inicio, fim;
};

// Without the account option the account is null and both dates are unset, so the queries go by
// the last closing alone, even if the filter still holds dates.
PeriodoVerba periodoDo(const FiltroRelatorioVerba &f)
{
    if (!f.porConta)
        return {};
    return {CodigoContaVerba(f.textoConta), f.inicio, f.fim};
}

} // namespace

// One line per seller with his last closing and current balance, and totals below. The query
// covers the whole company; the choice of sellers is made here.
ExtratoVerbaImpresso MontaExtratoSinteticoIIVerba(db::Database &db, int company,
                                                  const FiltroRelatorioVerba &f,
                                                  const std::optional<QList<int>> &somente)
{
    ExtratoVerbaImpresso e;
    e.titulo = u"[ Extrato Sintético - Por Vendedor ]"_s;
    e.colunas = {u"Vendedor:"_s, u"Data Últ. Fechamento:"_s, u"Saldo Inicial Últ. Fechto:"_s,
                 u"Saldo Atual:"_s};
    // The two middle captions are the widest: their columns take the room they need.
    e.larguras = {34, 22, 26, 18};
    const PeriodoVerba p = periodoDo(f);
    const db::RowSet r = PRC_AFVC_CONS_VBCOMERCIAL_SINT_II(db, company, p.conta, p.inicio, p.fim);
    double total = 0;
    int vendedores = 0;
    for (int i = 0; i < r.size(); ++i) {
        const int codigo = r.value(i, u"COD_VEND"_s).toInt();
        // No list means all sellers, whereas an empty list leaves none. Skipped sellers enter
        // neither the count nor the total.
        if (somente && !somente->contains(codigo))
            continue;
        const double atual = r.value(i, u"SALDO_ATUAL"_s).toDouble();
        total = ArredondaValor(total + atual, 2);
        ++vendedores;
        const QDate fechto = db::toDate(r.value(i, u"DT_ULT_FECHTO"_s));
        e.linhas << QStringList{QString::number(codigo) + u" "_s + texto(r.value(i, u"NOME"_s)),
                                fechto.isValid() ? fechto.toString(u"dd/MM/yyyy"_s) : QString(),
                                valor(r.value(i, u"SALDO_ULT_FECHTO"_s).toDouble()),
                                valor(atual)};
    }
    e.resumo = {u"Total Vendedores: "_s + QString::number(vendedores),
                u"Saldo Atual Total: "_s + valor(total)};
    return e;
}

// The detailed statement for one client, product or class. Each case sets captions, widths and
// source fields together and runs its own query; a common loop then writes the lines. There is no
// running balance, as the rows are only a part of the seller's entries.
ExtratoVerbaImpresso MontaExtratoAnaliticoRecorteVerba(db::Database &db, int company,
                                                       const FiltroRelatorioVerba &f,
                                                       RecorteExtratoVerba recorte,
                                                       const QString &escolhido)
{
    ExtratoVerbaImpresso e;
    e.vendedor = linhaVendedor(f);
    e.paisagem = true;
    const PeriodoVerba p = periodoDo(f);
    const SP_ERP_VBREL_ANALIT_ULTFECHTO_Args a{.PCOD_EMP = company,
                                               .PCOD_VEND = f.vendedor,
                                               .PCOD_CONTA = p.conta,
                                               .PDT_INICIAL = p.inicio,
                                               .PDT_FINAL = p.fim};
    // Unreadable text becomes code 0 and is still used as a condition, so the statement does not
    // widen to all entries.
    const int codigo = CodigoResultadoPesquisaVerba(escolhido).value_or(0);
    db::RowSet r;
    QStringList campos;
    switch (recorte) {
    case RecorteExtratoVerba::Cliente:
        e.titulo = u"[ Extrato Analítico por Cliente ]"_s;
        e.escolhido = u"Cliente: "_s + escolhido;
        e.colunas = {u"Data"_s, u"Vlr. Movto"_s, u"Docto"_s, u"Fil."_s, u"Num."_s, u"Fil."_s,
                     u"Num."_s, u"Tipo"_s, u"Origem"_s, u"It."_s, u"Prod."_s, u"Evento"_s};
        e.larguras = {9, 9, 8, 4, 7, 4, 7, 7, 9, 4, 22, 14};
        // Source fields from the third column on; date and amount are written by the loop for all
        // cuts. "PRODUTO" is not a column of the query: the loop puts it together from code and
        // description.
        campos = {u"NUM_DOC"_s,   u"COD_FIL_VDA"_s, u"COD_PEDVDA"_s, u"COD_FIL_MOVTO"_s,
                  u"COD_MOV"_s,   u"TIPO_NAME"_s,   u"ORIGEM_NAME"_s, u"ITEM"_s,
                  u"PRODUTO"_s,   u"DESC_EVENT"_s};
        r = SP_ERP_VBREL_ANALIT_ULTFECHTO_POR_CLI(db, a, codigo);
        break;
    case RecorteExtratoVerba::Produto:
    case RecorteExtratoVerba::Classe:
        e.colunas = {u"Data"_s,        u"Vlr. Movto"_s, u"Docto"_s,   u"Fil.Movim"_s,
                     u"Tipo"_s,        u"Origem"_s,     u"Fil.VDA"_s, u"Ped.VDA"_s,
                     u"Movim.Lanc."_s, u"Item"_s};
        // "Movim.Lanc." keeps clear of "Item" also with the class variant's two more columns.
        e.larguras = {9, 9, 8, 7, 7, 9, 7, 7, 9, 5};
        campos = {u"NUM_DOC"_s,    u"COD_FIL_MOVTO"_s, u"TIPO_NAME"_s, u"ORIGEM_NAME"_s,
                  u"COD_FIL_VDA"_s, u"COD_PEDVDA"_s,    u"COD_MOV"_s,   u"ITEM"_s};
        // Both cuts share the ten columns above; the class cut adds two, because its lines can
        // belong to different products.
        if (recorte == RecorteExtratoVerba::Produto) {
            e.titulo = u"[ Extrato Analítico por Produto ]"_s;
            e.escolhido = u"Produto: "_s + escolhido;
            r = SP_ERP_VBREL_ANALIT_ULTFECHTO_POR_PROD(db, a, codigo);
        } else {
            e.titulo = u"[ Extrato Analítico por Classe ]"_s;
            // Keeps everything after the first dash, so "12 - A-B" prints as "A-B".
            e.escolhido = u"Classe: "_s + escolhido.section(QLatin1Char('-'), 1).trimmed();
            // Captions, widths and fields grow by the same two places; if one list is left behind,
            // cells and headings no longer line up.
            e.colunas << u"Cód.Prod"_s << u"Descrição"_s;
            e.larguras << 8 << 23;
            campos << u"COD_PROD"_s << u"DESCRICAO"_s;
            r = SP_ERP_VBREL_ANALIT_ULTFECHTO_POR_CLASSE(db, a, codigo);
        }
        break;
    }
    for (int i = 0; i < r.size(); ++i) {
        QStringList linha{db::toDate(r.value(i, u"DATA"_s)).toString(u"dd/MM/yyyy"_s),
                          valor(r.value(i, u"VLR_MOVTO"_s).toDouble())};
        for (const QString &c : std::as_const(campos))
            linha << (c == u"PRODUTO"_s ? (texto(r.value(i, u"COD_PROD"_s)) + u" "_s +
                                           texto(r.value(i, u"DESCRICAO"_s)))
                                              .trimmed()
                                        : texto(r.value(i, c)));
        e.linhas << linha;
    }
    return e;
}

} // namespace tarvo::payables
