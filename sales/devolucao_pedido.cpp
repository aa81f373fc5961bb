/*
 * Rewrites an order after the customer returned part of it. PedidoPD supplies the lines, the
 * user's quantities come back in them as text, and GravarDevolucaoPD checks them all before
 * opening a transaction. Inside it the items are reduced or deleted and the goods go back to stock
 * and lots; commission, header, instalments and title are then recalculated from the items that
 * remain. That order matters, because the later sums read what the earlier steps wrote. The
 * quantities shown to the user also serve as the check that nobody changed the items meanwhile.
 */
#include "sales/devolucao_pedido.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/number_text.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/schema.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "payables/despesa_pedido.h"
#include "sales/parametros_venda.h"
#include "stock/lot_routines.h"
#include "stock/stock_rules.h"

#include <QSqlQuery>

#include <algorithm>
#include <cmath>

namespace tarvo::sales {

namespace {

using namespace Qt::StringLiterals;

// The returned quantity goes back to the item's lot rows in order, each up to what it used;
// what is left over stays with the last row, so no quantity is lost.
void estornaLotes(db::Database &db, int company, int order, int item, int product,
                  double quantity)
{
    // The order by lot number decides which lot is refilled first. An item without lot rows makes
    // no call at all.
    QSqlQuery q = db.exec(u"SELECT NUM_LOTE, QTD_UTILIZ_LOTE FROM PV_PED_ITEM_LOTVAL WHERE"
                          " COD_EMP = ? AND COD_PED = ? AND COD_PROD = ? AND ITEM = ?"
                          " ORDER BY NUM_LOTE"_s,
                          {company, order, product, item});
    struct Lote {
        int numero;
        double usado;
    };
    QList<Lote> lotes;
    while (q.next())
        lotes.append({q.value(0).toInt(), q.value(1).toDouble()});
    // The rows are already copied to the list, so the query is released before the procedure runs
    // on the same connection.
    q.finish();
    double resta = quantity;
    for (qsizetype i = 0; i < lotes.size() && resta > 0; ++i) {
        const bool ultimo = i == lotes.size() - 1;
        // Lots that used 3 and 4 with 5 returned get 3 and 2. With 10 returned they get 3 and 7,
        // since the last row takes the whole remainder without a limit.
        const double parte =
            ultimo ? resta : ArredondaValor(std::min(resta, std::abs(lotes[i].usado)), 3);
        // A lot with no used quantity is passed over, unless it is the last one, which takes the
        // remainder.
        if (parte <= 0)
            continue;
        // The quantity passed is positive; a row whose stored usage is negative is told apart by
        // PNEGATIVO "S".
        stock::SP_ERP_ESTORNA_LOTE_VALIDADE(db, {.PCOD_EMP = company,
                                                 .PID_LOTE = lotes[i].numero,
                                                 .PCOD_PROD = product,
                                                 .PQTD = parte,
                                                 .PNEGATIVO = lotes[i].usado >= 0 ? u"N"_s : u"S"_s});
        // Rounding to three decimals keeps a binary residue from counting as a quantity still to
        // be returned.
        resta = ArredondaValor(resta - parte, 3);
    }
}

// `total` over `count` parts in cents, the remainder on the last.
QList<double> repartir(double total, int count)
{
    // `count` must be at least 1, because it divides the total and one part is always appended.
    // For example, 100 over 3 gives 33.33, 33.33 and 33.34; with a count of 1 the loop is skipped
    // and the single part is the whole total.
    QList<double> parts;
    const double each = ArredondaValor(total / count, 2);
    double sum = 0;
    for (int i = 0; i < count - 1; ++i) {
        parts.append(each);
        sum += each;
    }
    parts.append(ArredondaValor(total - sum, 2));
    return parts;
}

} // namespace

QList<ItemDevolucao> PedidoPD(db::Database &db, int company, int romId, int order)
{
    // Items meet products on company and product: the code alone matched every company's
    // product and listed (and posted) the item once per company.
    QSqlQuery q = db.exec(
        u"SELECT I.ITEM, I.COD_PROD, I.QTD FROM LG_ROMANEIO_ITENS R"
        " JOIN PV_PED_ITEM I ON I.COD_EMP = R.COD_EMP AND I.COD_PED = R.COD_PED"
        " LEFT JOIN CE_PRODUTOS P ON P.COD_EMP = I.COD_EMP AND"
        " P.COD_PROD = "_s +
            db.dialect().integerCode(u"I.COD_PROD"_s) +
            u" WHERE R.ROMID = ? AND R.COD_PED = ? AND R.COD_EMP = ? AND R.TIPO_DOCTO = 'PD'"
            " ORDER BY I.COD_PROD, I.ITEM"_s,
        {romId, order, company});
    // qtdDevolvida stays empty in these lines, which GravarDevolucaoPD reads as nothing returned
    // until the user types a quantity.
    QList<ItemDevolucao> out;
    while (q.next()) {
        ItemDevolucao it;
        it.item = q.value(0).toInt();
        it.codProd = q.value(1).toString().trimmed();
        it.qtdPedido = q.value(2).toDouble();
        out.append(it);
    }
    return out;
}

double TotalBrutoPedido(db::Database &db, int company, int order)
{
    // COALESCE makes an order without items total 0 instead of null.
    return ArredondaValor(db.scalar(u"SELECT COALESCE(SUM(VR_TOTAL), 0) FROM PV_PED_ITEM"
                                    " WHERE COD_EMP = ? AND COD_PED = ?"_s,
                                    {company, order})
                              .toDouble(),
                          2);
}

TotaisDevolucao GravarDevolucaoPD(db::Database &db, int company, int order, int filialEvento,
                                  const QList<ItemDevolucao> &itens, const QString &usuario)
{
    // Every typed quantity is read and checked before anything is written.
    struct Linha {
        // Points into `itens`, which has to stay unchanged for the whole call.
        const ItemDevolucao *origem;
        double devolvida; // rounded to three decimals, the one quantity used everywhere
    };
    QList<Linha> linhas;
    for (const ItemDevolucao &it : itens) {
        // A blank quantity leaves the item untouched. A typed 0 is different: the line is kept, so
        // its observation and QTD_DEVOL are written, but no stock moves.
        if (it.qtdDevolvida.trimmed().isEmpty())
            continue;
        const double r = ArredondaValor(TextoParaValor(it.qtdDevolvida.trimmed()), 3);
        // Both sides are rounded to three decimals and the small margin absorbs binary noise, so
        // returning exactly the ordered quantity is accepted.
        if (r < 0 || r > ArredondaValor(it.qtdPedido, 3) + 0.0000001)
            throw Error(u"A quantidade devolvida do item %1 (%2) é maior que a quantidade do "
                        "pedido (%3)."_s.arg(it.item)
                            .arg(formatFloat(u"#,##0.000"_s, r),
                                 formatFloat(u"#,##0.000"_s, it.qtdPedido)));
        // The observation is kept as typed, in capitals: one that does not fit is refused.
        db::requireFitsColumn(u"PV_PED_ITEM"_s, u"OBS_DEVOL"_s,
                              it.obsDevolucao.trimmed().toUpper(),
                              u"Observação do item %1"_s.arg(it.item));
        linhas.append({&it, r});
    }

    // A return that lost a race with another desk over the same stock rows starts over.
    TotaisDevolucao totais;
    // The body may run more than once, so everything it changes is either reset at its start or
    // belongs to the transaction opened inside it. `linhas` is only read there, so the checks
    // above need no repeating.
    db::runWithRetries(db, [&] {
        totais = TotaisDevolucao{};
        // Has to be read before the item rows change, since it is the total before the return.
        totais.totalBruto = TotalBrutoPedido(db, company, order);
        db::Transaction tx(db);
        const QVariant divPedido = db.scalar(
            u"SELECT COD_DIV FROM PV_PEDIDO WHERE COD_EMP = ? AND COD_PED = ?"_s, {company, order});
        if (divPedido.isNull())
            throw Error(u"Pedido de Venda não encontrado"_s);
        // The order's own branch drives the allowance, header and title updates, while
        // `filialEvento` is used for the stock movement alone.
        const int filialPedido = divPedido.toInt();

        // First half of a pair: this call comes before the items change and
        // SP_ERP_INCVBEXTRATO_DEVOLPEDVDA comes after them, with the same company, branch and
        // order. Without lines both are skipped, yet the totals below are still recalculated.
        if (!linhas.isEmpty())
            payables::SP_ERP_EXCVBEXTRATO_DEVOLPEDVDA(db, company, filialPedido, order);
        // The stock rows in code order before the first movement: a desk returning the same
        // products in another order waits instead of deadlocking.
        QList<int> produtos;
        // Only lines that will move stock need a lock. A code that is not a number becomes 0 here
        // and is refused in the loop below.
        for (const Linha &l : linhas)
            if (l.devolvida > 0)
                produtos << l.origem->codProd.toInt();
        stock::lockStockRows(db, company, produtos);
        // Branch 7 appears as "007" in the movement's description.
        const QString filial3 = QString::number(filialEvento).rightJustified(3, u'0');
        for (const Linha &l : linhas) {
            const ItemDevolucao &it = *l.origem;
            // Ordering 10 and returning 2.5 leaves 7.5. The result must be rounded, because the
            // test for above zero decides between updating and deleting the item, and a tiny
            // residue would keep an item that was fully returned.
            const double restante = ArredondaValor(it.qtdPedido - l.devolvida, 3);
            bool numeric = false;
            const int product = it.codProd.toInt(&numeric);
            if (!numeric)
                throw Error(u"Produto %1 inválido."_s.arg(it.codProd));
            const QString unid =
                db.scalar(u"SELECT UNID FROM CE_PRODUTOS WHERE COD_PROD = ? AND COD_EMP = ?"_s,
                          {product, company})
                    .toString();
            // Read before the write below, which may delete the row that holds the price.
            const QVariant unit = db.scalar(u"SELECT VR_UNIT FROM PV_PED_ITEM WHERE COD_EMP = ? AND"
                                            " COD_PED = ? AND COD_PROD = ? AND ITEM = ?"_s,
                                            {company, order, it.codProd, it.item});
            // Added up unrounded and rounded once after the loop, so per-line rounding differences
            // do not accumulate.
            totais.valorDevolucao += unit.toDouble() * l.devolvida;
            // The item is written only while it still holds the quantity the dialog showed: a
            // return another workstation saved meanwhile refuses this one, and nothing of it stays.
            const double mostrada = ArredondaValor(it.qtdPedido, 3);
            // Both statements carry the quantity the user saw in their WHERE clause. If the row
            // now holds another quantity, no row matches and the count is 0. VR_TOTAL is the unit
            // price times what remains, without the discount, which is subtracted later at order
            // level.
            const int escritas =
                restante > 0
                    ? db.exec(u"UPDATE PV_PED_ITEM SET QTD = ?, QTD_DEVOL = ?, OBS_DEVOL = ?,"
                              " VR_TOTAL = ? WHERE COD_EMP = ? AND COD_PED = ? AND COD_PROD = ? AND"
                              " ITEM = ? AND QTD = ?"_s,
                              {restante, l.devolvida, it.obsDevolucao.trimmed().toUpper(),
                               ArredondaValor(unit.toDouble() * restante, 2), company, order,
                               it.codProd, it.item, mostrada})
                          .numRowsAffected()
                    : db.exec(u"DELETE FROM PV_PED_ITEM WHERE COD_EMP = ? AND COD_PED = ? AND"
                              " COD_PROD = ? AND ITEM = ? AND QTD = ?"_s,
                              {company, order, it.codProd, it.item, mostrada})
                          .numRowsAffected();
            // Throwing here leaves before the commit, so lines already handled in this loop are
            // dropped together with this one.
            if (escritas != 1)
                throw Error(
                    u"O item %1 do pedido %2 foi alterado em outra estação. Consulte o pedido"
                    " novamente."_s.arg(it.item)
                        .arg(order));
            if (l.devolvida > 0) {
                // The goods enter the stock of the event's branch, and the lots are then credited
                // with the same rounded quantity, so stock and lots move by equal amounts.
                stock::MovimentaEstoque(
                    db, company, filialEvento, product, unid, u"E"_s, l.devolvida,
                    u"Devolução de pedido de venda  %1 filial %2"_s.arg(order).arg(filial3),
                    usuario, u"0"_s, u"N"_s, u"S"_s);
                estornaLotes(db, company, order, it.item, product, l.devolvida);
            }
        }
        totais.valorDevolucao = ArredondaValor(totais.valorDevolucao, 2);
        if (!linhas.isEmpty())
            payables::SP_ERP_INCVBEXTRATO_DEVOLPEDVDA(db, company, filialPedido, order);

        // Commission and totals of what is left.
        const bool taxaDesconto = ParametrosVenda::le(db).HAB_NEGOCCMS_VDRDESC == u"S"_s;
        double comissao = 0;
        double custo = 0;
        double subtotal = 0;
        double desconto = 0;
        {
            // Runs in the same transaction, so it sees the reduced quantities and no longer finds
            // the deleted items. If nothing is left, all the sums stay 0 and are written as 0.
            QSqlQuery q = db.exec(u"SELECT QTD, DESCONTO, VR_UNIT, VR_TOTAL, COMISSAO,"
                                  " COMISSAODIFVDRDESC, VR_CUSTO FROM PV_PED_ITEM"
                                  " WHERE COD_PED = ? AND COD_EMP = ?"_s,
                                  {order, company});
            while (q.next()) {
                const double qtd = q.value(0).toDouble();
                const double desc = q.value(1).toDouble();
                double taxa = q.value(4).toDouble();
                // With the parameter on, a COMISSAODIFVDRDESC above 0 replaces the item's normal
                // rate; a null or 0 keeps COMISSAO.
                if (taxaDesconto && q.value(5).toDouble() > 0)
                    taxa = q.value(5).toDouble();
                // DESCONTO is an amount per unit and the rate is a percentage: 8 units at 50 with
                // discount 5 and rate 3 give 8 * 45 * 3 / 100 = 10.80.
                comissao += ArredondaValor(qtd * (q.value(2).toDouble() - desc) * taxa / 100, 2);
                custo += qtd * q.value(6).toDouble();
                subtotal += q.value(3).toDouble();
                desconto += qtd * desc;
            }
        }
        comissao = ArredondaValor(comissao, 2);
        totais.subtotal = ArredondaValor(subtotal, 2);
        totais.desconto = ArredondaValor(desconto, 2);
        // For those 8 units the subtotal is 400, the discount 40 and the net 360. The net is taken
        // from the rounded figures, so the three agree to the cent.
        totais.liquido = ArredondaValor(totais.subtotal - totais.desconto, 2);

        // The header under the order's own branch (the event window's branch may be another).
        db.exec(u"UPDATE PV_PEDIDO SET VR_COMISSAO = ?, VR_CUSTO = ?, VR_PEDIDO = ?, VR_DESC = ?"
                " WHERE COD_PED = ? AND COD_EMP = ? AND COD_DIV = ?"_s,
                {comissao, ArredondaValor(custo, 2), totais.liquido, totais.desconto, order,
                 company, filialPedido});

        // Instalments in cents, the remainder on the last; an order without any keeps none.
        QList<QVariantList> parcelas;
        {
            QSqlQuery q = db.exec(u"SELECT COD_DIV, SERIE, PARCELA FROM CR_PARCELAS WHERE"
                                  " TITULO = ? AND COD_EMP = ? AND TIPO = 'PD' AND COD_DIV = ?"
                                  " ORDER BY PARCELA"_s,
                                  {order, company, filialPedido});
            while (q.next())
                parcelas.append({q.value(0), q.value(1), q.value(2)});
        }
        // repartir divides by the number of parts, so an empty list must not reach it.
        if (!parcelas.isEmpty()) {
            const QList<double> valores = repartir(totais.liquido, int(parcelas.size()));
            // Split separately from the value, so the instalments add up to the title's commission
            // as well as to its net.
            const QList<double> comissoes = repartir(comissao, int(parcelas.size()));
            for (qsizetype i = 0; i < parcelas.size(); ++i)
                db.exec(u"UPDATE CR_PARCELAS SET VR_PAR = ?, VR_COMISSAO = ? WHERE TITULO = ? AND"
                        " COD_EMP = ? AND TIPO = 'PD' AND COD_DIV = ? AND SERIE = ? AND"
                        " PARCELA = ?"_s,
                        {valores[i], comissoes[i], order, company, parcelas[i][0], parcelas[i][1],
                         parcelas[i][2]});
        }
        // Uses the same net and commission that were split above, which keeps the title equal to
        // the sum of its instalments.
        db.exec(u"UPDATE CR_TITULO SET VALOR = ?, VR_COMISSAO = ?, BC_COMISSAO = ? WHERE"
                " TITULO = ? AND COD_EMP = ? AND TIPO = 'PD' AND COD_DIV = ?"_s,
                {totais.liquido, comissao, totais.liquido, order, company, filialPedido});
        tx.commit();
    });
    return totais;
}

} // namespace tarvo::sales
