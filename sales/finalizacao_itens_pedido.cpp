/*
 * Finalises the items of a sales order. FinalizaItensPedidoVenda walks `itens` once, and for each
 * item not cancelled records the last price, writes taxes, works out discount, commission and
 * cost, and saves the row. Stock exits are only collected during that walk and posted after it,
 * then the automatic batches, then the margin commission, which needs the finished totals. The
 * steps share the cursor of `itens`, the running TotaisPedido and `texto`, which carries the
 * failure message whenever one of them returns false. The PRC_ functions at the end are the
 * database writes, each inside its own db::Transaction.
 */
#include "sales/finalizacao_itens_pedido.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/db_error.h"
#include "framework/db/transaction.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "invoicing/parametros_nota_fiscal.h"
#include "invoicing/tributos_pedido.h"
#include "sales/comissao_item.h"
#include "sales/etapa_finalizacao.h"
#include "sales/parametros_venda.h"
#include "sales/tdm_venda.h"
#include "stock/lot_rules.h"
#include "stock/stock_rules.h"

namespace tarvo::sales {

using namespace Qt::StringLiterals;

using db::originalMessage;
using etapa::flag;
using etapa::step;

namespace {

// Running totals go through here after each addition, so they stay at four decimals and binary
// residue does not build up from item to item.
double money(double value)
{
    return ArredondaValor(value, 4);
}

// COD_PROD is text on the item while the stock and tax routines take an integer. " 123 " gives
// 123; an empty or non-numeric code gives 0, since toInt returns 0 when it cannot convert.
int productOf(const db::Dataset &item)
{
    return item.FieldByName(u"COD_PROD"_s).AsString().trimmed().toInt();
}

double num(const db::Dataset &d, const QString &field)
{
    return d.FieldByName(field).AsFloat();
}

// The customer's standard discount; none when the customer was not found.
double descontoCliente(const db::Dataset &cliente)
{
    const db::Field *field =
        cliente.Active() && !cliente.IsEmpty() ? cliente.FindField(u"DESCONTO"_s) : nullptr;
    // A customer query that brings no DESCONTO column counts as no discount, the same as a
    // customer not found.
    return field ? field->AsFloat() : 0.0;
}

// The price recorded is VR_UNIT rounded to cents, with no discount taken off, and the quantity is
// rounded to three decimals.
bool AtualizaUltimoPrecoCliente(db::Database &db, db::Dataset &pedido, db::Dataset &item,
                                const ProcedimentosItens &procs, QString &texto)
{
    return step(texto, u"ERRO ao atualizar último preço do produto x cliente! Msg.Original: "_s,
                [&] {
                    procs.ultimoPreco(db, pedido.FieldByName(u"COD_CLI"_s).AsInteger(),
                                      productOf(item), ArredondaValor(num(item, u"VR_UNIT"_s), 2),
                                      ArredondaValor(num(item, u"QTD"_s), 3));
                });
}

// Runs for each item not cancelled, after its stock step. The routine is the one supplied in
// `procs`, as with the other two item writes.
bool AtualizaNegociacaoPrecoCliente(db::Database &db, db::Dataset &pedido, db::Dataset &item,
                                    const ProcedimentosItens &procs, QString &texto)
{
    return step(texto,
                u"ERRO ao atualizar negociação de preço entre cliente x produto! Msg.Original: "_s,
                [&] {
                    procs.negociacao(db, pedido.FieldByName(u"COD_EMP"_s).AsInteger(),
                                     pedido.FieldByName(u"COD_CLI"_s).AsInteger(), productOf(item));
                });
}

// Saves the current row of `item` as it stands, so the dataset must already hold the final
// discount, commission and branch. The main walk calls it once per item not cancelled, and
// AplicaComissaoMargem calls it again after changing COMISSAO.
bool AtualizaItemPedidoVenda(db::Database &db, db::Dataset &pedido, db::Dataset &item,
                             const ProcedimentosItens &procs, QString &texto)
{
    const QString prefix = u"ERRO ao atualizar dados do item "_s +
                           item.FieldByName(u"ITEM"_s).AsString() + u". Msg.Original: "_s;
    return step(texto, prefix, [&] {
        const double comissao = num(item, u"COMISSAO"_s);
        PRC_ERP_ATUALIZA_PV_PED_ITEM_Args args;
        args.PCOD_EMP = pedido.FieldByName(u"COD_EMP"_s).AsInteger();
        args.PCOD_PED = pedido.FieldByName(u"COD_PED"_s).AsInteger();
        args.PITEM = item.FieldByName(u"ITEM"_s).AsInteger();
        args.PCOD_PROD = item.FieldByName(u"COD_PROD"_s).AsString();
        args.PVR_CUSTO = ArredondaValor(num(item, u"VR_CUSTO"_s), 2);
        args.PDESCONTO = ArredondaValor(num(item, u"DESCONTO"_s), 4);
        args.PCOMISSAODIFVDRDESC = ArredondaValor(num(item, u"COMISSAODIFVDRDESC"_s), 2);
        args.PCOD_FIL_EST_FISICO = item.FieldByName(u"COD_FIL_EST_FISICO"_s).AsInteger();
        // A zero commission is left unset rather than sent as 0; PRC_ERP_ATUALIZA_PV_PED_ITEM
        // stores an unset one as NULL.
        if (comissao != 0)
            args.PCOMISSAO = ArredondaValor(comissao, 2);
        const db::Field &conf = item.FieldByName(u"QTDCONF_FAT"_s);
        // Keeps a quantity that was never confirmed (NULL) distinct from one confirmed as zero.
        if (!conf.IsNull())
            args.PQTDCONF_FAT = ArredondaValor(conf.AsFloat(), 3);
        procs.atualizaItem(db, args);
    });
}

// Deletes the tax rows of the whole order, cancelled items included, so it has to run before the
// first GravaImpostosItemPedido and never between two items.
bool RemoveImpostosPedido(db::Database &db, int company, int order, QString &texto)
{
    return step(texto, u"ERRO ao remover dados antigos do imposto do pedido! Msg.Original: "_s,
                [&] {
                    db.exec(u"DELETE FROM PV_PED_ITEM_IMPOSTO WHERE COD_EMP = ? AND COD_PED = ?"_s,
                            {company, order});
                });
}

// Can fail in two ways: an exception, which `step` turns into `texto`, or a false result with its
// reason in `mensagem`. Both reach the user under the same prefix naming the product.
bool GravaImpostosItemPedido(db::Database &db, const invoicing::ContextoTributosPedido &contexto,
                             db::Dataset &item, db::Dataset &cliente, int tratamento,
                             int movementType, int order, QString &texto)
{
    const int product = productOf(item);
    const QString prefix = u"ERRO ao inserir tributos para o produto de código "_s +
                           QString::number(product) + u". Msg.Original: "_s;
    QString mensagem;
    bool ok = false;
    if (!step(texto, prefix, [&] {
            ok = invoicing::GravaInfoFiscalItemPedido(
                db, contexto, tratamento, product, cliente.FieldByName(u"UF"_s).AsString(),
                item.FieldByName(u"ITEM"_s).AsInteger(), order,
                cliente.FieldByName(u"EPP_ME"_s).AsString(), movementType, mensagem);
        }))
        return false;
    // The routine ended without an exception but refused the item, so its own message has to be
    // joined to the prefix here.
    if (!ok)
        texto = prefix + mensagem;
    return ok;
}

// The batch rows of the current item: all of them, or those of its ITEM when they carry one.
QList<std::pair<int, double>> lotesDoItem(db::Dataset *lotes, int item)
{
    QList<std::pair<int, double>> rows;
    // An empty result is not an error: MovimentaEstoqueItem takes it to mean that no batch was
    // chosen and leaves the item to the automatic spread.
    if (!lotes || !lotes->Active() || lotes->IsEmpty())
        return rows;
    const db::Field *itemField = lotes->FindField(u"ITEM"_s);
    // `lotes` belongs to the caller and is scanned again for each item, so its position is
    // remembered and put back after the scan.
    const db::Bookmark mark = lotes->GetBookmark();
    for (lotes->First(); !lotes->Eof(); lotes->Next()) {
        if (itemField && itemField->AsInteger() != item)
            continue;
        rows.append({lotes->FieldByName(u"NUM_LOTE"_s).AsInteger(),
                     lotes->FieldByName(u"QTD"_s).AsFloat()});
    }
    if (lotes->BookmarkValid(mark))
        lotes->GotoBookmark(mark);
    return rows;
}

// One item's stock exit, as the order finalisation posts it.
struct SaidaItem {
    stock::MovimentoEstoque movimento;
    QString codigo; // the product's code, as the item's failure names it
};

// The exit of the current item joins `saidas`, posted with the order's other items; its chosen
// batches are taken now. An item without chosen batches joins `automaticos`, spread over the
// product's batches with the order's other items.
bool MovimentaEstoqueItem(db::Database &db, db::Dataset &pedido, db::Dataset &item,
                          db::Dataset *lotes, QList<SaidaItem> &saidas,
                          QList<stock::ItemLotesValidade> &automaticos, QString &texto)
{
    // Two branches are in play: the stock exit leaves from the item's COD_FIL_EST_FISICO, while
    // the batch balances are updated under the order's own COD_DIV.
    const int company = pedido.FieldByName(u"COD_EMP"_s).AsInteger();
    const int order = pedido.FieldByName(u"COD_PED"_s).AsInteger();
    const int orderBranch = pedido.FieldByName(u"COD_DIV"_s).AsInteger();
    const int product = productOf(item);
    const int itemNo = item.FieldByName(u"ITEM"_s).AsInteger();
    const double quantity = num(item, u"QTD"_s);
    const QString code = QString::number(product);
    stock::MovimentoEstoque saida;
    // The main walk has already replaced a zero branch with the order's branch and posted the row,
    // so this must not be read earlier than that.
    saida.branch = item.FieldByName(u"COD_FIL_EST_FISICO"_s).AsInteger();
    saida.product = product;
    saida.unit = item.FieldByName(u"UNID"_s).AsString();
    saida.quantity = quantity;
    saida.history = u"Faturamento pelo pedido de venda "_s + QString::number(order) +
                    u" filial "_s + QString::number(orderBranch);
    // Queued before the batches are touched. If the batch update below fails, the whole
    // finalisation returns false and the queue is never posted.
    saidas.append({saida, code});
    const QList<std::pair<int, double>> chosen = lotesDoItem(lotes, itemNo);
    if (chosen.isEmpty()) {
        // Only the request is noted here; DistribuiLotesAutomaticos handles these entries together
        // once the exits have been posted.
        automaticos.append({product, itemNo, quantity});
        return true;
    }
    return step(texto,
                u"ERRO ao realizar ATUALIZAÇÃO do lote validade para o produto de código "_s +
                    code + u". Msg.Original: "_s,
                [&] {
                    for (const auto &[lot, qtd] : chosen)
                        stock::AtualizaSaldoLoteValidade(db, company, orderBranch, product, lot,
                                                         qtd);
                });
}

// The items' exits in a few statements (the rows locked before the first movement); when they
// fail, the exits are given back and posted one by one, so the failing item's own message
// names it as before.
bool BaixaEstoqueItens(db::Database &db, int company, const QList<SaidaItem> &saidas,
                       QString &texto)
{
    // Nothing is queued when the movement type does not handle stock or when each item is
    // cancelled.
    if (saidas.isEmpty())
        return true;
    QList<stock::MovimentoEstoque> movimentos;
    movimentos.reserve(saidas.size());
    for (const SaidaItem &s : saidas)
        movimentos << s.movimento;
    // The savepoint lets a failed group posting be undone alone. Without it, the retry below would
    // post on top of a half-done attempt, or the prices and taxes already written in the same
    // transaction would have to go too.
    try {
        // Joins the caller's transaction: its rollback gives the stock back.
        db::emSavepoint(db, [&] {
            stock::MovimentaEstoqueLote(db, company, movimentos, u"S"_s, db::currentNickname(),
                                        u"0"_s);
        });
        return true;
    } catch (const db::DbError &e) {
        // A race lost goes on up to be run again; a lost connection has its one message.
        if (db::isTransientConflict(e))
            throw;
        // Posting one by one over a dead connection would only fail again under a product's name,
        // which would mislead, so the connection's message is returned alone.
        if (e.connectionLost()) {
            texto = e.message();
            return false;
        }
    } catch (const std::exception &) {
    }
    // Reached only when the group posting failed and was undone. The first item to fail stops the
    // loop with its product in `texto`; if each one passes alone, the result is a success like any
    // other.
    for (const SaidaItem &s : saidas) {
        const stock::MovimentoEstoque &m = s.movimento;
        if (!step(texto,
                  u"ERRO ao realizar baixa de estoque para o produto de código "_s + s.codigo +
                      u". Msg.Original: "_s,
                  [&] {
                      stock::MovimentaEstoque(db, company, m.branch, m.product, m.unit, u"S"_s,
                                              m.quantity, m.history, db::currentNickname(),
                                              u"0"_s, u"N"_s, u"S"_s);
                  }))
            return false;
    }
    return true;
}

// The stock rows of every product the items move, locked in the order of their codes before
// the first movement (cancelled items move nothing).
bool TravaEstoqueItens(db::Database &db, int company, db::Dataset &itens, QString &texto)
{
    // One entry per item not cancelled, so a product on two items appears twice in the list. The
    // scan moves the cursor of `itens`, and later loops start again with First().
    QList<int> produtos;
    for (itens.First(); !itens.Eof(); itens.Next())
        if (flag(itens.FieldByName(u"CANCELADO"_s).Value()) != u"S"_s)
            produtos << productOf(itens);
    return step(texto, u"ERRO ao reservar o estoque dos produtos do pedido! Msg.Original: "_s,
                [&] { stock::lockStockRows(db, company, produtos); });
}

// The items without chosen batches spread over their products' batches, all in one go; a
// failure names the item's product, as the item's own step would.
bool DistribuiLotesAutomaticos(db::Database &db, db::Dataset &pedido,
                               const QList<stock::ItemLotesValidade> &automaticos, QString &texto)
{
    // FalhaLotesValidadeItem carries the position of the failing entry in `automaticos`, which is
    // how the product is found for the message. Only that exception is caught here; others pass
    // through to the caller.
    try {
        stock::DistribuiItensPedidoLotesValidade(db, pedido.FieldByName(u"COD_EMP"_s).AsInteger(),
                                                 pedido.FieldByName(u"COD_DIV"_s).AsInteger(),
                                                 pedido.FieldByName(u"COD_PED"_s).AsInteger(),
                                                 automaticos);
        return true;
    } catch (const stock::FalhaLotesValidadeItem &e) {
        // `value` gives a default entry for a position outside the list, so building the message
        // cannot itself go out of bounds.
        texto = u"ERRO ao realizar baixa do lote validade para o produto de código "_s +
                QString::number(automaticos.value(e.index()).product) + u". Msg.Original: "_s +
                e.message();
        return false;
    }
}

// The margin commission replaces every other one when it is positive.
bool AplicaComissaoMargem(Tdm_venda &dm, db::Dataset &pedido, db::Dataset &itens,
                          const ProcedimentosItens &procs, TotaisPedido &totais, QString &texto)
{
    // The rate is looked up from the order's total value, so this can only run after the walk has
    // added each item to `totais.valor`.
    double p = 0;
    if (!step(texto, QString(), [&] {
            p = CalculaComissaoMargemLucro(dm, pedido.FieldByName(u"COD_VEND"_s).AsInteger(),
                                           pedido.FieldByName(u"COD_CLI"_s).AsInteger(),
                                           totais.valor);
        }))
        return false;
    // No margin rate: the commissions already worked out and saved item by item stay as they are.
    if (p <= 0)
        return true;
    // The total is rebuilt from zero, otherwise the margin commission would be added on top of the
    // one it replaces.
    totais.comissao = 0;
    for (itens.First(); !itens.Eof(); itens.Next()) {
        itens.Edit();
        // Cancelled items receive the rate as well and are saved below, but they add nothing to
        // the total.
        itens.FieldByName(u"COMISSAO"_s).SetValue(p);
        if (flag(itens.FieldByName(u"CANCELADO"_s).Value()) != u"S"_s) {
            // DESCONTO is per unit and already includes the order-wide discount. With VR_UNIT
            // 10.00, DESCONTO 1.00, QTD 3 and a rate of 5, the net is 27.00 and the commission
            // 1.35.
            const double liquido = ArredondaValor(
                (num(itens, u"VR_UNIT"_s) - num(itens, u"DESCONTO"_s)) * num(itens, u"QTD"_s), 2);
            totais.comissao = money(totais.comissao + liquido * p / 100.0);
        }
        itens.Post();
        if (!AtualizaItemPedidoVenda(dm.Connection(), pedido, itens, procs, texto))
            return false;
    }
    return true;
}

} // namespace

ParametrosFinalizacaoItens ParametrosFinalizacaoItens::le(db::Database &db, int company)
{
    ParametrosFinalizacaoItens p;
    const ParametrosVenda v = ParametrosVenda::le(db);
    const bool exibeTributos = flag(v.EXIBE_TRIBUTOS_IMP_PED_VDA) == u"S"_s;
    p.comissaoMargem = flag(v.HAB_NEGOCCMS_VDRMRGLUCRO) == u"S"_s;
    p.comissaoProduto = flag(v.HAB_NEGOCCMS_VDRPRO) == u"S"_s;
    p.comissaoDesconto = flag(v.HAB_NEGOCCMS_VDRDESC) == u"S"_s;
    p.tipoDescontoComissao = v.TIPO_DESC_NEGOCCMS_VDRDESC;
    p.tipoBonificacao = v.HAB_TIPO_BONIFICACAO;
    p.flagCusto = v.FLAG_CUSTO;
    p.filialMestreEstoque = flag(v.FIL_MESTRE_BX_ITENSPED) == u"S"_s;
    // The invoice parameters are read only when tax display is on. Both settings are needed: with
    // either one off, `tributos` is not switched on here and the tax steps are skipped.
    if (exibeTributos)
        p.tributos =
            flag(invoicing::ParametrosNotaFiscal::le(db, company).ORIGEM_CFOP_NF) == u"M"_s;
    return p;
}

// Changes `item` in place, so the caller must have called Edit() before, and must Post() on true
// or Cancel() on false. The order of the steps matters: the band commission decides which rule
// applies in step 3, and the discount from step 2 feeds the net value, the commission and the
// totals.
bool CalculaValoresItemPedido(Tdm_venda &dm, db::Dataset &pedido, db::Dataset &item,
                              db::Dataset &cliente, const ParametrosFinalizacaoItens &param,
                              double fator, int casas, TotaisPedido &totais, QString &texto)
{
    db::Database &db = dm.Connection();
    db::Field &comissao = item.FieldByName(u"COMISSAO"_s);
    db::Field &desconto = item.FieldByName(u"DESCONTO"_s);
    db::Field &difProduto = item.FieldByName(u"COMISSAODIFVDRPRD"_s);
    db::Field &difDesconto = item.FieldByName(u"COMISSAODIFVDRDESC"_s);
    const double vrUnit = num(item, u"VR_UNIT"_s);
    const double qtd = num(item, u"QTD"_s);
    const bool cancelado = flag(item.FieldByName(u"CANCELADO"_s).Value()) == u"S"_s;

    // 1. Price-band commission, only when no other commission was negotiated.
    const QString lista = item.FieldByName(u"COD_LSTPRC"_s).AsString().trimmed();
    // A single non-zero commission among the three blocks the lookup, as does an item with no
    // price list.
    if (!lista.isEmpty() && difProduto.AsFloat() == 0 && difDesconto.AsFloat() == 0 &&
        comissao.AsFloat() == 0) {
        double faixa = 0;
        if (!step(texto, QString(), [&] {
                faixa = ConsultaComissaoFaixaValor(db, db::currentCompany(), productOf(item), lista,
                                                   vrUnit);
            }))
            return false;
        comissao.SetValue(faixa);
    }

    // 2. The order-wide discount; an item discount nothing backs is dropped.
    if (fator > 0) {
        // `fator` is a fraction, not a percentage, and it overwrites the item's own discount. With
        // `fator` 0.05, `casas` 2 and VR_UNIT 20.00, DESCONTO becomes 1.00 per unit.
        desconto.SetValue(ArredondaValor(vrUnit * fator, casas));
    } else if (desconto.AsFloat() > 0 && !(descontoCliente(cliente) > 0) &&
               !(num(item, u"PERC_DESCONTO_INTDUAL"_s) > 0)) {
        // The discount survives only if the customer has a standard one or PERC_DESCONTO_INTDUAL
        // is above zero on the item.
        desconto.SetValue(0.0);
    }
    const double desc = desconto.AsFloat();
    // Net value of the line in cents, the base of the percentage commissions: (20.00 - 1.00) * 3 =
    // 57.00.
    const double liquido = ArredondaValor((vrUnit - desc) * qtd, 2);

    // 3. Exactly one commission rule.
    if (!cancelado) {
        if (param.comissaoProduto && !difProduto.IsNull() && difProduto.AsFloat() != 0) {
            // COMISSAODIFVDRPRD is an amount per unit, not a percentage: 0.50 on 3 units adds
            // 1.50, whatever the discount. It takes precedence over the other rules.
            totais.comissao = money(totais.comissao + difProduto.AsFloat() * qtd);
        } else if (!param.comissaoDesconto || comissao.AsFloat() > 0) {
            // Plain percentage on the net, used when discount commission is off or when the item
            // already has a commission, including one just set from the price band. A net of 57.00
            // at 2 adds 1.14.
            totais.comissao = money(totais.comissao + liquido * comissao.AsFloat() / 100.0);
        } else {
            // A zero list price or unit price gives a zero discount percentage.
            double q = 0;
            // Chooses what the discount is measured against. With VR_VENDA_ORIG 25.00, VR_UNIT
            // 20.00 and a discount of 1.00, a non-zero type gives (25 - 19) / 25 = 24.00; type 0
            // looks only at the item discount, 1 / 20 = 5.00. The first form turns negative when
            // the item sells above its original price.
            if (param.tipoDescontoComissao != 0) {
                const double orig = num(item, u"VR_VENDA_ORIG"_s);
                if (orig != 0)
                    q = ArredondaValor((orig - (vrUnit - desc)) / orig * 100.0, 2);
            } else if (desc > 0 && vrUnit != 0) {
                q = ArredondaValor(desc / vrUnit * 100.0, 2);
            }
            QVariant c;
            if (!ConsultaComissaoDescontoItem(dm, pedido, item, q, c, texto))
                return false;
            // A bonus order linked to this product cancels the rate just found, by setting it back
            // to null, so the item falls to the branch for no rate.
            if (param.tipoBonificacao >= 1) {
                int bonus = 0;
                if (!RetornaPedidoBonificadoVinculado(dm,
                                                      pedido.FieldByName(u"COD_EMP"_s).AsInteger(),
                                                      pedido.FieldByName(u"COD_PED"_s).AsInteger(),
                                                      productOf(item), bonus, texto))
                    return false;
                if (bonus > 0)
                    c = QVariant();
            }
            // COMISSAO is not above zero in this branch, so an item with no rate and a zero
            // commission adds nothing. The field is reset so that a rate from an earlier
            // finalisation does not remain on the row.
            if (c.isNull() || c.toDouble() == 0) {
                difDesconto.SetValue(0.0);
                totais.comissao = money(totais.comissao + liquido * comissao.AsFloat() / 100.0);
            } else {
                // The rate is kept on the item as well as used in the total, because
                // AtualizaItemPedidoVenda saves this field later.
                difDesconto.SetValue(c.toDouble());
                totais.comissao = money(totais.comissao + liquido * c.toDouble() / 100.0);
            }
        }
    }

    // 4. Cost and totals.
    if (!cancelado) {
        // Must come before the cost total below, which reads VR_CUSTO back from the item.
        if (param.flagCusto == 1)
            item.FieldByName(u"VR_CUSTO"_s).SetValue(num(item, u"VR_COMPRA"_s));
        // VR_TOTAL is taken as the value before discount. With VR_TOTAL 60.00, a discount of 1.00
        // and 3 units, `valor` grows by 57.00 and `desconto` by 3.00.
        totais.valor = money(totais.valor + num(item, u"VR_TOTAL"_s) - desc * qtd);
        totais.desconto = money(totais.desconto + desc * qtd);
        totais.custo = money(totais.custo + num(item, u"VR_CUSTO"_s) * qtd);
    }
    return true;
}

// On false, what was already written for earlier items is not undone here; the caller has to roll
// back its transaction. A transient database conflict while posting the stock exits leaves as an
// exception instead, so that the caller can run the whole operation again.
bool FinalizaItensPedidoVenda(Tdm_venda &dm, db::Dataset &pedido, db::Dataset &itens,
                              db::Dataset &cliente, db::Dataset *lotes, double fator, int casas,
                              const TipoMovimentoPedido &movto, QString &statusItens,
                              const ProcedimentosItens &procs, TotaisPedido &totais, QString &texto)
{
    // The outputs are reset first, so a second run with the same variables does not add to old
    // totals. `statusItens` starts as "A" and drops to "B" at the first cancelled or short item.
    texto.clear();
    totais = {};
    statusItens = u"A"_s;
    db::Database &db = dm.Connection();
    const int company = pedido.FieldByName(u"COD_EMP"_s).AsInteger();
    const int order = pedido.FieldByName(u"COD_PED"_s).AsInteger();
    const int orderBranch = pedido.FieldByName(u"COD_DIV"_s).AsInteger();

    ParametrosFinalizacaoItens param;
    if (!step(texto, QString(), [&] { param = ParametrosFinalizacaoItens::le(db, company); }))
        return false;
    // Done before the first write of the order, so that a wait for another order's stock happens
    // before any of this one's rows have changed.
    if (flag(movto.HAB_ESTOQUE) == u"S"_s && !TravaEstoqueItens(db, company, itens, texto))
        return false;

    // Taxes are rewritten for the whole order before the items.
    int tratamento = 0;
    if (param.tributos && !itens.IsEmpty() &&
        flag(itens.FieldByName(u"CANCELADO"_s).Value()) != u"S"_s) {
        const QString prefix =
            u"ERRO ao obter tratamento fiscal para a inclusão dos impostos do pedido! "
            "Msg.Original: "_s;
        QString mensagem;
        if (!step(texto, prefix, [&] {
                tratamento = invoicing::RetornaTratamentoFiscalVenda(
                    db, company, pedido.FieldByName(u"COD_CLI"_s).AsInteger(), orderBranch,
                    pedido.FieldByName(u"TIPO_MOVTO"_s).AsInteger(),
                    cliente.FieldByName(u"UF"_s).AsString(), mensagem);
            }))
            return false;
        // Zero alone is accepted; it is a failure only when it comes with a message.
        if (tratamento == 0 && !mensagem.isEmpty()) {
            texto = prefix + mensagem;
            return false;
        }
        if (!RemoveImpostosPedido(db, company, order, texto))
            return false;
    }
    // What the items' tax rows share, read once for the whole order.
    std::optional<invoicing::ContextoTributosPedido> tributos;
    if (param.tributos) {
        // Each product is listed once even when several items carry it, since the context is read
        // per product and not per item.
        QList<int> produtos;
        for (itens.First(); !itens.Eof(); itens.Next())
            if (!produtos.contains(productOf(itens)))
                produtos << productOf(itens);
        if (!step(texto, QString(), [&] {
                tributos = invoicing::ContextoTributosPedido::le(
                    db, company, orderBranch, pedido.FieldByName(u"COD_CLI"_s).AsInteger(),
                    cliente.FieldByName(u"UF"_s).AsString(), tratamento, produtos);
                // Each item's row changes only after its own taxes.
                tributos->leItensGravados(db, order);
            }))
            return false;
    }

    QList<SaidaItem> saidas;
    QList<stock::ItemLotesValidade> automaticos;
    for (itens.First(); !itens.Eof(); itens.Next()) {
        const int itemNo = itens.FieldByName(u"ITEM"_s).AsInteger();
        // Moves the data module's own item dataset to the item being processed, when that dataset
        // is open.
        if (!step(texto, u"ERRO ao posicionar itens do pedido! Msg.Original: "_s, [&] {
                if (dm.tbPed_item.Active())
                    dm.tbPed_item.Locate(u"ITEM"_s, itemNo);
            }))
            return false;

        const bool cancelado = flag(itens.FieldByName(u"CANCELADO"_s).Value()) == u"S"_s;
        const double tolerancia = num(itens, u"PERC_TOLERANCIA_FC"_s);
        // Smallest quantity that still counts as fully served. With QTD_SOLIC 100 and a tolerance
        // of 5 the minimum is 95: 95.000 keeps "A", 94.999 gives "B". With tolerance 0, the full
        // quantity is required.
        const double minimo = num(itens, u"QTD_SOLIC"_s) * (1.0 - tolerancia / 100.0);
        // Compared at the quantity's three decimals, so binary noise never cuts an item.
        if (cancelado || ArredondaValor(num(itens, u"QTD"_s), 3) < ArredondaValor(minimo, 3))
            statusItens = u"B"_s;
        // A cancelled item affects only the status: it records no price, tax, stock exit or totals
        // in this walk.
        if (cancelado)
            continue;

        if (!AtualizaUltimoPrecoCliente(db, pedido, itens, procs, texto))
            return false;
        // `tributos` has a value whenever `param.tributos` is on, since a failed read above has
        // already returned.
        if (param.tributos &&
            !GravaImpostosItemPedido(db, *tributos, itens, cliente, tratamento,
                                     pedido.FieldByName(u"TIPO_MOVTO"_s).AsInteger(), order,
                                     texto))
            return false;

        itens.Edit();
        if (!CalculaValoresItemPedido(dm, pedido, itens, cliente, param, fator, casas, totais,
                                      texto)) {
            // Drops the half-made changes so the dataset is not left in edit mode on the failing
            // item.
            itens.Cancel();
            return false;
        }
        db::Field &filial = itens.FieldByName(u"COD_FIL_EST_FISICO"_s);
        // The order's branch fills an empty stock branch, or replaces a chosen one when the
        // master-branch setting is on. It has to happen before the stock step, which takes the
        // branch from this field.
        if (param.filialMestreEstoque || filial.AsInteger() == 0)
            filial.SetValue(orderBranch);
        itens.Post();

        if (flag(movto.HAB_ESTOQUE) == u"S"_s &&
            !MovimentaEstoqueItem(db, pedido, itens, lotes, saidas, automaticos, texto))
            return false;
        if (!AtualizaNegociacaoPrecoCliente(db, pedido, itens, procs, texto))
            return false;
        if (!AtualizaItemPedidoVenda(db, pedido, itens, procs, texto))
            return false;
    }

    // Posting here rather than inside the walk lets the exits go out as one group. The list is
    // empty when the movement type does not handle stock.
    if (!BaixaEstoqueItens(db, company, saidas, texto))
        return false;
    if (!DistribuiLotesAutomaticos(db, pedido, automaticos, texto))
        return false;
    if (param.comissaoMargem && !AplicaComissaoMargem(dm, pedido, itens, procs, totais, texto))
        return false;
    // Leaves the caller on the first item; after a failure the cursor stays wherever the failing
    // step left it.
    itens.First();
    return true;
}

// On an existing row the stored price moves to VR_ANTER before being replaced: a row at 10.00 that
// receives 12.00 ends with VR_VENDA 12.00 and VR_ANTER 10.00.
void PRC_ERP_ATUALIZA_ULT_PRECO_CLIENTE_PRODUTO(db::Database &db, std::optional<int> PCOD_CLI,
                                                std::optional<int> PCOD_PROD, double PVR_VENDA,
                                                double PQTD)
{
    db::Transaction tx(db);
    // Only absent codes are refused; a code of 0 passes this test. The exception leaves before the
    // commit.
    if (!PCOD_CLI || !PCOD_PROD)
        throw Error(u"Informe o cliente e o produto."_s);
    const QDateTime now = db::DataHoraServidor(db);
    // One row per customer and product, in one statement: two desks selling the same product to
    // the same customer at once must neither both insert nor lose the previous price.
    db.exec(db.dialect().upsertSql(u"PV_ULTPRECO"_s, {u"COD_CLI"_s, u"COD_PROD"_s},
                                   {u"COD_CLI"_s, u"COD_PROD"_s, u"VR_VENDA"_s, u"DATA"_s,
                                    u"QTD"_s},
                                   {{u"VR_ANTER"_s, u"VR_VENDA"_s}}),
            {*PCOD_CLI, *PCOD_PROD, PVR_VENDA, now, PQTD});
    tx.commit();
}

void PRC_ERP_ATUALIZA_NEGOCIACAO_PRECO(db::Database &db, int PCOD_EMP, int PCOD_CLI,
                                       int PCOD_PROD)
{
    db::Transaction tx(db);
    const QDateTime now = db::DataHoraServidor(db);
    // Midnight is used so that the last day still counts: a DT_VAL_FIM stored as today at 00:00
    // would already be past if compared with the current time. A null start or end leaves that
    // side open, and matching no negotiation is not an error.
    const QDateTime today(now.date(), QTime(0, 0));
    // A negotiation for the next order is spent by this one; a period one runs to its end.
    db.exec(u"UPDATE VD_NEGOCPRECO SET STATUS = 'U', DT_ALTERA = ? WHERE COD_EMP = ? AND "
            "COD_CLI = ? AND COD_PROD = ? AND STATUS = 'A' AND TIPO_VALIDADE = 'P' AND "
            "(DT_VAL_INI IS NULL OR DT_VAL_INI <= ?) AND (DT_VAL_FIM IS NULL OR DT_VAL_FIM >= ?)"_s,
            {now, PCOD_EMP, PCOD_CLI, PCOD_PROD, today, today});
    tx.commit();
}

// Each of the six columns is overwritten on every call, so the arguments must describe the whole
// item and not just what changed.
void PRC_ERP_ATUALIZA_PV_PED_ITEM(db::Database &db, const PRC_ERP_ATUALIZA_PV_PED_ITEM_Args &args)
{
    db::Transaction tx(db);
    // An unset optional becomes a null value, which clears the column instead of leaving its old
    // content.
    const auto orNull = [](const std::optional<double> &v) {
        return v ? QVariant(*v) : QVariant();
    };
    QSqlQuery q = db.exec(
        u"UPDATE PV_PED_ITEM SET VR_CUSTO = ?, DESCONTO = ?, COMISSAODIFVDRDESC = ?, "
        "COD_FIL_EST_FISICO = ?, COMISSAO = ?, QTDCONF_FAT = ? WHERE COD_EMP = ? AND COD_PED = ? "
        "AND ITEM = ? AND COD_PROD = ?"_s,
        {args.PVR_CUSTO, args.PDESCONTO, args.PCOMISSAODIFVDRDESC, args.PCOD_FIL_EST_FISICO,
         orNull(args.PCOMISSAO), orNull(args.PQTDCONF_FAT), args.PCOD_EMP, args.PCOD_PED,
         args.PITEM, args.PCOD_PROD.trimmed()});
    // COD_PROD is part of the key, so an item number that now holds another product also ends
    // here. The exception comes before the commit, so nothing is confirmed.
    if (q.numRowsAffected() != 1)
        throw Error(u"Item %1 do pedido %2 não encontrado."_s.arg(
            QString::number(args.PITEM), QString::number(args.PCOD_PED)));
    tx.commit();
}

} // namespace tarvo::sales
