/*
 * Turns the broker's header and item rows into sales orders by calling the integration routines.
 * IncluiPedidosBrokerLote checks the rights, groups the items by order and hands each order to
 * incluiPedido, which draws a number, sends the items and then the header, and commits. Routines
 * fail in two ways, kept apart in the shared result: a refusal they answer fills `memo`, an
 * exception fills `erro`. Either one ends the run.
 */
#include "nfe/inclusao_broker_lote.h"

#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "sales/integradores_pedido.h"

#include <QMultiHash>

#include <algorithm>

#include <optional>

namespace tarvo::nfe {

namespace {

const QString kNaoInserido = QStringLiteral("Não foi possível inserir o Pedido de Venda.");

QString comOriginal(const QString &texto, const std::exception &e)
{
    return texto + QStringLiteral("\nMsg.Original: ") + errorMessage(e);
}

// A refusal the routine answered (code 0): its message.
template <class Result> std::optional<QString> recusa(const Result &r)
{
    // A value means refused, even when the routine sent blank text, so callers test for presence
    // and not for an empty string.
    if (r.COD_RETORNO_OUTPUT != 0)
        return std::nullopt;
    return r.RETORNO_OUTPUT.trimmed();
}

int numeroDoPedido(db::Database &db, const PedidoBroker &p)
{
    const int n = sales::SP_ERP_GETPROXNUMPEDVENDA_WEBPEDIDO(db, p.COD_EMP, kOrigemBroker).PPEDNUM;
    // No number is never the previous order's: the run stops.
    if (n <= 0)
        throw Error(QStringLiteral("Não foi possível obter o número do Pedido de Venda."));
    return n;
}

// Sends one item under the newly drawn number. The COD_PED that came with the item only serves to
// group it with its header and is not passed on. The total goes as 0 and the price list as null.
sales::PRC_INTEGRADORES_GET_PEDIDO_ITEM_Result incluiItem(db::Database &db, const PedidoBroker &p,
                                                          const ItemPedidoBroker &i, int numero)
{
    return sales::PRC_INTEGRADORES_GET_PEDIDO_ITEM(db, {.PCOD_EMP = i.COD_EMP,
                                                        .PCOD_PED = numero,
                                                        .PCOD_DIV = p.COD_DIV,
                                                        .PITEM = i.ITEM,
                                                        .PCOD_PROD = i.COD_PROD.toInt(),
                                                        .PUNID = i.UNID,
                                                        .PQTD = i.QTD,
                                                        .PVR_UNIT = i.VR_UNIT,
                                                        .PVR_TOTAL = 0,
                                                        .PCOD_LSTPRC = QVariant(),
                                                        .PFATOR_QTD = i.FATOR_QTD,
                                                        .PFATOR_UND = i.FATOR_UND,
                                                        .PPE_QTD = i.PE_QTD,
                                                        .PPE_UND = i.PE_UND,
                                                        .PPESO_BRUTO = i.PESO_BRUTO,
                                                        .PCOD_ORIGEM = kOrigemBroker});
}

// Sends the header under the number its items already carry. Order value and freight go as 0, the
// price list as null, and the delivery date at midnight.
sales::PRC_INTEGRADORES_GET_PEDIDO_Result criaPedido(db::Database &db, const PedidoBroker &p,
                                                     int numero)
{
    return sales::PRC_INTEGRADORES_GET_PEDIDO(db, {.PCOD_EMP = p.COD_EMP,
                                                   .PCOD_DIV = p.COD_DIV,
                                                   .PCOD_PED = numero,
                                                   .PORIGEMPEDIDO = kOrigemBroker,
                                                   .PCOD_CLI = p.COD_CLI,
                                                   .PCOD_LSTPRC = QVariant(),
                                                   .PCOD_PAGTO = p.COD_PAGTO,
                                                   .PCOD_ENDERECO = 1,
                                                   .PDT_ENTREGA = QDateTime(p.DT_ENTREGA, QTime(0, 0)),
                                                   .PVR_PEDIDO = 0,
                                                   .PVLR_FRETE = 0,
                                                   .PCOD_VEND = p.COD_VEND,
                                                   .POBS = QString(),
                                                   .PTIPO_MOVTO = p.TIPO_MOVTO,
                                                   .PUSUARIO = p.USUARIO});
}

// One order in its own transaction; false with `r` filled when it stopped the run.
bool incluiPedido(db::Database &db, const PedidoBroker &p, const QList<ItemPedidoBroker> &itens,
                  ResultadoLoteBroker &r)
{
    // Held in an optional so that a failure to begin gets its own message while the transaction
    // still lives to the end of the function. Each return before the commit destroys it
    // uncommitted, which rolls the order back.
    std::optional<db::Transaction> t;
    try {
        t.emplace(db);
    } catch (const std::exception &e) {
        r.erro = comOriginal(
            QStringLiteral("Ocorreu um erro ao INICIAR uma transação no banco de dados do Tarvo!"),
            e);
        return false;
    }
    int numero = 0;
    try {
        numero = numeroDoPedido(db, p);
        for (const ItemPedidoBroker &i : itens) {
            // The first refused item ends the order, and the items sent before it go with the
            // rollback. The memo names the product so the user can find the row.
            if (const auto motivo = recusa(incluiItem(db, p, i, numero))) {
                r.rotulo = kNaoInserido;
                r.memo = {QStringLiteral("Atenção: ") + *motivo, QStringLiteral(" "),
                          QStringLiteral("Código do produto: ") + i.COD_PROD};
                return false; // the scope rolls the order back
            }
        }
    } catch (const std::exception &e) {
        r.rotulo = kNaoInserido;
        r.erro = comOriginal(QStringLiteral("ERRO ao incluisr ITENS do pedido!"), e);
        return false;
    }
    try {
        if (const auto motivo = recusa(criaPedido(db, p, numero))) {
            r.rotulo = kNaoInserido;
            r.memo = {QStringLiteral("Atenção: ") + *motivo};
            return false;
        }
    } catch (const std::exception &e) {
        r.rotulo = kNaoInserido;
        r.erro = comOriginal(QStringLiteral("ERRO ao atualizar ITENS do pedido!"), e);
        return false;
    }
    try {
        // Caught separately because a failing commit means the order does not stand, although each
        // routine accepted it.
        t->commit();
    } catch (const std::exception &e) {
        r.erro = comOriginal(
            QStringLiteral("Ocorreu um erro ao CONCLUIR uma transação no banco de dados do Tarvo!"),
            e);
        return false;
    }
    // Appended only after the commit, so the list never holds a number that was rolled back.
    r.pedidos.append(numero);
    return true;
}

} // namespace

ResultadoLoteBroker IncluiPedidosBrokerLote(db::Database &db, const QList<PedidoBroker> &pedidos,
                                            const QList<ItemPedidoBroker> &itens,
                                            const std::function<void(int)> &aposPedido)
{
    ResultadoLoteBroker r;
    // The broker desk's right is the batch's own, not only the window's at its opening.
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    // Each company is checked once, in order of first appearance: headers of companies 1, 1 and 2
    // lead to two checks. All checks pass before the first order is begun.
    QList<int> empresas;
    for (const PedidoBroker &p : pedidos)
        if (!empresas.contains(p.COD_EMP))
            empresas << p.COD_EMP;
    // A missing right becomes part of the result here instead of leaving as an exception, so the
    // caller shows it like any other stop.
    try {
        for (int empresa : empresas)
            app::exigeDireito(db, empresa, usuario.userCode, QStringLiteral("Vendas"),
                              kMenuOperacaoBroker, kItemOperacaoBroker, app::Direito::Incluir);
    } catch (const Error &e) {
        r.rotulo = kNaoInserido;
        r.erro = e.message();
        return r;
    }
    // Indexes item positions by order, which avoids scanning all the items again for each header.
    QMultiHash<int, qsizetype> porPedido;
    for (qsizetype i = 0; i < itens.size(); ++i)
        porPedido.insert(itens[i].COD_PED, i);
    int posicao = 0;
    for (const PedidoBroker &p : pedidos) {
        // QMultiHash gives the values of a key latest first, so positions 0, 2 and 5 come back as
        // 5, 2, 0. Sorting restores the order in which the items were given. An order without
        // items gets an empty list and still sends its header.
        QList<qsizetype> indices = porPedido.values(p.COD_PED);
        std::sort(indices.begin(), indices.end());
        QList<ItemPedidoBroker> doPedido;
        for (qsizetype i : indices)
            doPedido.append(itens[i]);
        // `r` already holds the reason for the stop and the numbers committed so far, and
        // concluido stays false.
        if (!incluiPedido(db, p, doPedido, r))
            return r;
        if (aposPedido)
            aposPedido(++posicao);
    }
    r.concluido = true;
    r.rotulo = QStringLiteral("Pedidos incluídos com sucesso!");
    return r;
}

} // namespace tarvo::nfe
