/*
 * Lists sellers' orders with their commission lines, totals them and marks the listed orders as
 * settled. A consultation builds one statement on a shared order selection, reads the order
 * headers, fetches their items in blocks and turns each order into one or more rows, then adds the
 * seller's totals to every row. Settlement takes order numbers, such as those gathered from the
 * listed rows, and stamps DT_BX on the ones still open, inside one retried transaction. The rows
 * are addressed by position, so the column list and the index enumeration must change together.
 */
#include "commissions/comissao_liquidacao.h"

#include "framework/core/rounding.h"
#include "framework/core/valor_extenso.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QHash>
#include <QSet>

#include <map>

namespace tarvo::commissions {

using namespace Qt::StringLiterals;

namespace {

// The columns of a consultation's rows, in order.
const QStringList kColunas = {
    u"COD_PED"_s, u"COD_CLI"_s, u"NOME_FANTASIA"_s, u"DT_PEDIDO"_s, u"DT_ENTREGA"_s, u"NF"_s,
    u"DT_PG"_s, u"DT_BX"_s, u"VR_PEDIDO"_s, u"VR_COMISSAO"_s, u"BASECALC_COMISSAO_ITEM"_s,
    u"PERC_COMISSAO_ITEM"_s, u"VLR_COMISSAO_ITEM"_s, u"COMISSAO_DIFERENCIADA"_s,
    u"CODIGO_PRODUTO"_s, u"CODIGO_PRODUTO_EXIBE"_s, u"PRODUTO"_s, u"PROD_VR"_s, u"COD_VEND"_s,
    u"VENDEDOR"_s, u"NOME_VEND"_s, u"COD_SUP_VDA"_s, u"PERC_COM_SUP"_s, u"COUNT_PED"_s,
    u"VR_TOT_PED"_s, u"VR_TOT_COM_LIQ"_s, u"VALOR_EXTENSO"_s, u"DESCONTO_FINANCEIRO"_s};

// Positions in kColunas, in the same order. cTotal, last, is the number of columns and sizes each
// new row; a column added to one list and not at the same place in the other would shift values
// under wrong names.
enum Col {
    cPed, cCli, cFantasia, cDtPed, cDtEnt, cNf, cDtPg, cDtBx, cVrPed, cVrCom, cBase, cPerc,
    cVlrIt, cDif, cProd, cProdExibe, cProduto, cProdVr, cVend, cVendedor, cNomeVend, cSup,
    cPercSup, cCount, cTotPed, cTotCom, cExtenso, cDesconto, cTotal
};

QDateTime meiaNoite(const QDate &d)
{
    return QDateTime(d, QTime(0, 0));
}

// The order header and seller columns every consultation reads.
const QString kSelecaoPedidos =
    u"SELECT P.COD_PED, P.COD_CLI, C.NOME_FANTASIA, P.DATA, P.DT_ENTREGA, P.NF, P.DT_PG,"
    " P.DT_BX, P.VR_PEDIDO, P.VR_COMISSAO, P.COD_VEND, V.NOME, V.COD_SUP_VDA, S.PERC_COM,"
    " (SELECT SUM(COALESCE(R.DESCONTO, 0)) FROM CR_PARCELAS R WHERE R.COD_EMP = P.COD_EMP"
    " AND R.COD_DIV = CASE WHEN COALESCE(P.NF, 0) > 0 THEN P.COD_FIL_NF ELSE P.COD_DIV END"
    " AND R.TITULO = CASE WHEN COALESCE(P.NF, 0) > 0 THEN P.NF ELSE P.COD_PED END"
    " AND R.TIPO = CASE WHEN COALESCE(P.NF, 0) > 0 THEN 'NF' ELSE 'PD' END"
    " AND R.SERIE = CASE WHEN COALESCE(P.NF, 0) > 0 THEN P.SERIE ELSE '0' END)"
    " FROM PV_PEDIDO P LEFT JOIN TCLIENTES C ON C.COD_EMP = P.COD_EMP AND C.COD_CLI = P.COD_CLI"
    " LEFT JOIN VD_VENDEDOR V ON V.COD_EMP = P.COD_EMP AND V.COD_VEND = P.COD_VEND"
    " LEFT JOIN SUPERVISOR_VENDAS S ON S.COD_EMP = V.COD_EMP AND S.COD_SUP_VDA ="
    " V.COD_SUP_VDA WHERE P.COD_EMP = ? AND COALESCE(P.SITUACAO, '') <> 'C'"_s;

// Only 2 selects settled orders; any other value selects the open ones.
QString condicaoConsulta(int tipoCons)
{
    return tipoCons == 2 ? u" AND P.DT_BX IS NOT NULL"_s : u" AND P.DT_BX IS NULL"_s;
}

// Reads the columns by their position in kSelecaoPedidos, so a change in that select list must be
// followed here. The item columns and the seller's totals stay null until later steps fill them.
QVariantList cabecalho(const QSqlQuery &q)
{
    QVariantList base(cTotal);
    base[cPed] = q.value(0).toInt();
    base[cCli] = q.value(1);
    base[cFantasia] = q.value(2);
    base[cDtPed] = db::toDate(q.value(3));
    base[cDtEnt] = db::toDate(q.value(4));
    base[cNf] = q.value(5);
    base[cDtPg] = db::toDate(q.value(6));
    // Kept null for an open order, so that it differs from a settlement date.
    base[cDtBx] = q.value(7).isNull() ? QVariant() : QVariant(db::toDate(q.value(7)));
    base[cVrPed] = q.value(8).toDouble();
    base[cVrCom] = q.value(9).toDouble();
    base[cVend] = q.value(10);
    base[cVendedor] = q.value(10).toString() + u" - "_s + q.value(11).toString();
    base[cNomeVend] = q.value(11);
    base[cSup] = q.value(12);
    base[cPercSup] = q.value(13).toDouble();
    // The sum is null when the order has no matching instalments, and then reads as 0.
    base[cDesconto] = q.value(14).toDouble();
    return base;
}

// difUnit is an amount per unit sold and perc a percentage of the item's total. An item uses one
// or the other, never both.
struct ItemPedido {
    QString produto, descricao;
    double qtd = 0, total = 0, perc = 0, difUnit = 0;
};

// The items not cancelled of the orders, in one statement per 500 orders, the product by the
// code the item's text holds.
QHash<int, QList<ItemPedido>> itensDosPedidos(db::Database &db, int company,
                                              const QList<int> &pedidos)
{
    // An order whose items are all cancelled gets no entry here. The statement's sort keeps each
    // order's items in ITEM order.
    QHash<int, QList<ItemPedido>> itens;
    constexpr qsizetype kPorVez = 500;
    // An empty order list runs no statement, so the IN list always has at least one mark.
    for (qsizetype inicio = 0; inicio < pedidos.size(); inicio += kPorVez) {
        QString marcas;
        QVariantList params{company};
        for (int p : pedidos.mid(inicio, kPorVez)) {
            marcas += marcas.isEmpty() ? u"?"_s : u", ?"_s;
            params << p;
        }
        QSqlQuery q = db.exec(
            u"SELECT I.COD_PED, I.COD_PROD, PR.DESCRICAO, I.QTD, I.VR_TOTAL, I.COMISSAO,"
            " I.COMISSAODIFVDRPRD FROM PV_PED_ITEM I LEFT JOIN CE_PRODUTOS PR ON PR.COD_EMP ="
            " I.COD_EMP AND PR.COD_PROD = "_s +
                db.dialect().integerCode(u"I.COD_PROD"_s) +
                u" WHERE I.COD_EMP = ? AND COALESCE(I.CANCELADO, 'N') <> 'S' AND I.COD_PED IN ("_s +
                marcas + u") ORDER BY I.COD_PED, I.ITEM"_s,
            params);
        while (q.next())
            itens[q.value(0).toInt()] << ItemPedido{q.value(1).toString(), q.value(2).toString(),
                                                    q.value(3).toDouble(), q.value(4).toDouble(),
                                                    q.value(5).toDouble(), q.value(6).toDouble()};
    }
    return itens;
}

// The commission lines of one order, after `base` (its header columns).
void linhasDoPedido(db::RowSet &out, const QVariantList &base, const QList<ItemPedido> &itens,
                    bool detalhado)
{
    // In the summary, items with the same percentage share one line and all items with a
    // differentiated value share another. In detail each item gets its own line. An order without
    // items adds no row at all.
    std::map<qint64, qsizetype> porPercentual; // summary: the line of each percentage
    qsizetype linhaDif = -1;
    for (const ItemPedido &i : itens) {
        const bool dif = i.difUnit > 0;
        // The percentage is keyed as a whole number of hundredths, so 2.5 becomes 250 and the map
        // does not depend on comparing doubles exactly.
        const qint64 chave = qRound64(i.perc * 100);
        qsizetype alvo = -1;
        // The count is tested before the map is read, because reading an absent key would create
        // it with 0, which is a valid row index.
        if (!detalhado)
            alvo = dif ? linhaDif : (porPercentual.count(chave) ? porPercentual[chave] : -1);
        if (alvo < 0) {
            QVariantList l = base;
            if (detalhado) {
                l[cProd] = i.produto;
                l[cProdExibe] = i.produto;
                l[cProduto] = i.descricao;
                l[cProdVr] = i.total;
            }
            l[cBase] = 0.0;
            // A differentiated line shows 0 as percentage, since its commission comes from
            // quantity times unit value.
            l[cPerc] = dif ? 0.0 : i.perc;
            l[cVlrIt] = 0.0;
            l[cDif] = 0.0;
            out.rows << l;
            alvo = out.rows.size() - 1;
            if (!detalhado)
                (dif ? linhaDif : porPercentual[chave]) = alvo;
        }
        // Taken only after the append above, which can move the rows in memory and would
        // invalidate an earlier reference.
        QVariantList &l = out.rows[alvo];
        if (dif) {
            // Each item is rounded to cents before it is added: 3 units at 0.25 add 0.75.
            l[cDif] = ArredondaValor(l[cDif].toDouble() + ArredondaValor(i.qtd * i.difUnit, 2), 2);
        } else {
            l[cBase] = ArredondaValor(l[cBase].toDouble() + i.total, 2);
            // Recomputed from the accumulated base rather than summed per item, so the summary
            // rounds once per percentage. Two items of 10.08 at 5% give 20.16 and 1.01 on one
            // summary line, but 0.50 each on two detail lines.
            l[cVlrIt] = ArredondaValor(l[cBase].toDouble() * i.perc / 100.0, 2);
        }
    }
}

// The orders the statement selects and their commission lines.
db::RowSet linhas(db::Database &db, int company, const QString &sql, const QVariantList &params,
                  bool detalhado)
{
    QList<QVariantList> cabecalhos;
    QList<int> pedidos;
    QSqlQuery q = db.exec(sql, params);
    while (q.next()) {
        cabecalhos << cabecalho(q);
        pedidos << cabecalhos.last()[cPed].toInt();
    }
    // The items are looked up by order number, while the rows follow the header list, so the ORDER
    // BY of the statement survives and the rows of one order stay adjacent.
    const QHash<int, QList<ItemPedido>> itens = itensDosPedidos(db, company, pedidos);
    db::RowSet out;
    out.columns = kColunas;
    for (const QVariantList &c : std::as_const(cabecalhos))
        linhasDoPedido(out, c, itens.value(c[cPed].toInt()), detalhado);
    return out;
}

// The seller's totals over the listed orders, on each of the seller's rows.
void totaisVendedor(db::RowSet &rows)
{
    // Summed from the order's own value and stored commission, not from the item lines.
    struct Soma {
        int pedidos = 0;
        double vrPedido = 0, vrComissao = 0;
    };
    QHash<int, Soma> somas;
    QSet<int> vistos;
    for (const QVariantList &r : std::as_const(rows.rows)) {
        // An order with several lines repeats its header values on each of them, so only its first
        // row counts towards the seller.
        if (vistos.contains(r[cPed].toInt()))
            continue;
        vistos.insert(r[cPed].toInt());
        Soma &s = somas[r[cVend].toInt()];
        ++s.pedidos;
        s.vrPedido = ArredondaValor(s.vrPedido + r[cVrPed].toDouble(), 2);
        s.vrComissao = ArredondaValor(s.vrComissao + r[cVrCom].toDouble(), 2);
    }
    // A second pass is needed because a seller's sum is complete only after the last row has been
    // read.
    for (QVariantList &r : rows.rows) {
        const Soma s = somas.value(r[cVend].toInt());
        r[cCount] = s.pedidos;
        r[cTotPed] = s.vrPedido;
        r[cTotCom] = s.vrComissao;
        r[cExtenso] = ValorPorExtenso(s.vrComissao);
    }
}

QString ordemData(int ordenacao)
{
    return ordenacao == 2 ? u"P.DT_PG"_s : ordenacao == 3 ? u"P.DT_ENTREGA"_s : u"P.DATA"_s;
}

} // namespace

// Consultation by payment date; an order without DT_PG never matches the period. A zero in branch,
// seller or supervisor leaves that filter out.
db::RowSet SP_ERP_CONSCOMISSAOVENDAS_LIQUIDACAO(db::Database &db,
                                               const SP_ERP_CONSCOMISSAOVENDAS_LIQUIDACAO_Args &a)
{
    QString sql = kSelecaoPedidos + u" AND P.DT_PG >= ? AND P.DT_PG < ?"_s +
                  condicaoConsulta(a.PTIPO_CONS);
    // Values must be added in the order of their marks: the shared selection takes the company
    // first, then come the period's bounds. The upper bound is midnight of the day after PDT_FIM
    // and is excluded, so an end of 31 March still takes a payment at 18:00 that day.
    QVariantList params{a.PCOD_EMP, meiaNoite(a.PDT_INI), meiaNoite(a.PDT_FIM.addDays(1))};
    if (a.PCOD_DIV != 0)
        sql += u" AND P.COD_DIV = ?"_s, params << a.PCOD_DIV;
    if (a.PCOD_VEND != 0)
        sql += u" AND P.COD_VEND = ?"_s, params << a.PCOD_VEND;
    if (a.PSUPERVISOR != 0)
        sql += u" AND V.COD_SUP_VDA = ?"_s, params << a.PSUPERVISOR;
    // 1 keeps orders with an invoice, 2 those without one (NF null or 0); other values keep both.
    if (a.PTIPO_DOCTO == 1)
        sql += u" AND COALESCE(P.NF, 0) > 0"_s;
    else if (a.PTIPO_DOCTO == 2)
        sql += u" AND COALESCE(P.NF, 0) = 0"_s;
    sql += u" ORDER BY P.COD_VEND, "_s + ordemData(a.PORDENACAO) + u", P.COD_PED"_s;
    db::RowSet rows = linhas(db, a.PCOD_EMP, sql, params, a.PTIPO_EMI == 2);
    totaisVendedor(rows);
    return rows;
}

db::RowSet ConsultaComissaoFaturamento(db::Database &db, const ConsultaFaturamento &c)
{
    // The chosen date serves both as the period's filter and as the order within each seller.
    const QString data = c.tipoData == 2 ? u"P.DT_ENTREGA"_s : u"P.DATA"_s;
    QString sql = kSelecaoPedidos + u" AND "_s + data + u" >= ? AND "_s + data + u" < ?"_s +
                  condicaoConsulta(c.tipoCons);
    QVariantList params{c.company, meiaNoite(c.inicio), meiaNoite(c.fim.addDays(1))};
    if (c.vendedor != 0)
        sql += u" AND P.COD_VEND = ?"_s, params << c.vendedor;
    // Three cases: no list means no branch filter, an empty list means no branch and so no rows,
    // and a list holding 0 means every branch.
    if (c.filiais) {
        // Returned before any query, since an empty IN list is not valid SQL. The columns are
        // still set, so code that requires them by name works on the empty result.
        if (c.filiais->isEmpty())
            return db::RowSet{kColunas, {}};
        if (!c.filiais->contains(0)) {
            QString marcas;
            for (int f : *c.filiais) {
                marcas += marcas.isEmpty() ? u"?"_s : u", ?"_s;
                params << f;
            }
            sql += u" AND P.COD_DIV IN ("_s + marcas + u")"_s;
        }
    }
    sql += u" ORDER BY P.COD_VEND, "_s + data + u", P.COD_PED"_s;
    db::RowSet rows = linhas(db, c.company, sql, params, c.detalhado);
    totaisVendedor(rows);
    return rows;
}

db::RowSet SP_ERP_CONSCOMISSAOVENDAS_FATURAMENTO(
    db::Database &db, const SP_ERP_CONSCOMISSAOVENDAS_FATURAMENTO_Args &a)
{
    // Branches and detail are not set here, so they keep the defaults of ConsultaFaturamento.
    ConsultaFaturamento c;
    c.company = a.PCOD_EMP;
    c.tipoData = a.PTIPO_DATA;
    c.inicio = a.PDT_INI;
    c.fim = a.PDT_FIM;
    c.vendedor = a.PCOD_VEND;
    c.tipoCons = a.PTIPO_CONS;
    return ConsultaComissaoFaturamento(db, c);
}

namespace {

// Settles the open orders among those given and returns the ones it stamped, which can be fewer
// than asked. It opens no transaction itself: the caller must hold one, so that the locks last
// until the update and all blocks succeed or fail together.
QList<int> quitaPedidos(db::Database &db, int company, const QList<int> &pedidos)
{
    QList<int> quitados;
    if (pedidos.isEmpty())
        return quitados;
    // Read once, so every block of the same settlement gets the same DT_BX.
    const QDateTime hoje = db::DataServidor(db);
    constexpr qsizetype kPorVez = 500;
    for (qsizetype inicio = 0; inicio < pedidos.size(); inicio += kPorVez) {
        const QList<int> parte = pedidos.mid(inicio, kPorVez);
        QString marcas;
        QVariantList params{company};
        for (int p : parte) {
            marcas += marcas.isEmpty() ? u"?"_s : u", ?"_s;
            params << p;
        }
        // Only the listed orders that are still open: one settled meanwhile keeps its date.
        QSqlQuery q = db::lockRows(db,
                                   u"SELECT COD_PED FROM PV_PEDIDO WHERE COD_EMP = ? AND DT_BX IS"
                                   " NULL AND COD_PED IN ("_s +
                                       marcas + u") ORDER BY COD_PED"_s,
                                   params);
        QList<int> abertos;
        while (q.next())
            abertos << q.value(0).toInt();
        // A block with nothing left open is skipped, as its update would have an empty IN list.
        if (abertos.isEmpty())
            continue;
        QString marcasAbertos;
        // The date comes first because the SET mark precedes those of the WHERE clause.
        QVariantList valores{hoje, company};
        for (int p : std::as_const(abertos)) {
            marcasAbertos += marcasAbertos.isEmpty() ? u"?"_s : u", ?"_s;
            valores << p;
        }
        db.write(u"UPDATE PV_PEDIDO SET DT_BX = ? WHERE COD_EMP = ? AND DT_BX IS NULL AND"
                 " COD_PED IN ("_s +
                     marcasAbertos + u")"_s,
                 valores);
        quitados += abertos;
    }
    // Each block comes back sorted, but the blocks follow the caller's order, so the joined list
    // needs sorting.
    std::sort(quitados.begin(), quitados.end());
    return quitados;
}

} // namespace

QList<int> SP_ERP_ALTCOMISSAOVENDAS_LIQUIDACAO(db::Database &db, int PCOD_EMP,
                                               const QList<int> &PCOD_PEDS)
{
    return quitaPedidos(db, PCOD_EMP, PCOD_PEDS);
}

QList<int> SP_ERP_ALTCOMISSAOVENDAS_FATURAMENTO(db::Database &db, int PCOD_EMP,
                                                const QList<int> &PCOD_PEDS)
{
    return quitaPedidos(db, PCOD_EMP, PCOD_PEDS);
}

double PercentualSupervisor(db::Database &db, int company, int supervisor)
{
    return db.scalar(u"SELECT PERC_COM FROM SUPERVISOR_VENDAS WHERE COD_EMP = ? AND"
                     " COD_SUP_VDA = ?"_s,
                     {company, supervisor})
        .toDouble();
}

// Order numbers in the order they first appear, each once even when several lines carry it. An
// order that produced no line is not in the rows and so is not settled from them.
QList<int> PedidosListados(const db::RowSet &rows)
{
    QList<int> pedidos;
    QSet<int> vistos;
    const qsizetype c = rows.requireColumn(u"COD_PED"_s);
    for (const QVariantList &r : rows.rows) {
        const int p = r[c].toInt();
        if (!vistos.contains(p)) {
            vistos.insert(p);
            pedidos << p;
        }
    }
    return pedidos;
}

QList<int> QuitaComissoesListadas(db::Database &db, int company, RelatorioComissao relatorio,
                                  const QList<int> &pedidos)
{
    QList<int> quitados;
    // The transaction covers all blocks, and a retry repeats the whole settlement. The result is
    // assigned anew on each attempt, so it holds only what the last one stamped.
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        quitados = relatorio == RelatorioComissao::III
                       ? SP_ERP_ALTCOMISSAOVENDAS_LIQUIDACAO(db, company, pedidos)
                       : SP_ERP_ALTCOMISSAOVENDAS_FATURAMENTO(db, company, pedidos);
        tx.commit();
    });
    return quitados;
}

// Adds header values once per order and line values on every row. One order of 1000.00 with a
// discount of 50.00, a percentage line of 40.00 and a differentiated line of 10.00 gives bruto
// 1000.00, liquido 950.00, comissaoBruta 40.00 and comissaoTotal 50.00; comissaoLiquida takes the
// order's stored VR_COMISSAO.
TotaisComissao TotalizaComissao(const db::RowSet &rows)
{
    TotaisComissao t;
    const qsizetype ped = rows.requireColumn(u"COD_PED"_s);
    const qsizetype vrPed = rows.requireColumn(u"VR_PEDIDO"_s);
    const qsizetype vrCom = rows.requireColumn(u"VR_COMISSAO"_s);
    const qsizetype desc = rows.requireColumn(u"DESCONTO_FINANCEIRO"_s);
    const qsizetype item = rows.requireColumn(u"VLR_COMISSAO_ITEM"_s);
    const qsizetype dif = rows.requireColumn(u"COMISSAO_DIFERENCIADA"_s);
    QVariant anterior;
    for (const QVariantList &r : rows.rows) {
        // Compares with the previous row only, so the rows of an order must be adjacent, as the
        // consultations produce them; rows sorted otherwise would count an order again. The null
        // start makes the first row always open an order.
        if (anterior.isNull() || r[ped].toInt() != anterior.toInt()) {
            anterior = r[ped];
            ++t.pedidos;
            t.bruto = ArredondaValor(t.bruto + r[vrPed].toDouble(), 2);
            t.liquido =
                ArredondaValor(t.liquido + r[vrPed].toDouble() - r[desc].toDouble(), 2);
            t.comissaoLiquida = ArredondaValor(t.comissaoLiquida + r[vrCom].toDouble(), 2);
        }
        t.comissaoBruta = ArredondaValor(t.comissaoBruta + r[item].toDouble(), 2);
        // Every line of the order, not only its first: an order carries several lines.
        t.comissaoTotal =
            ArredondaValor(t.comissaoTotal + r[item].toDouble() + r[dif].toDouble(), 2);
    }
    return t;
}

} // namespace tarvo::commissions
