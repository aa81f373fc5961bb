#pragma once

// What a receipt against purchase orders does to the orders when it is saved as an unprocessed
// entry: the lines of a partial-receipt order the document did not bring, and the balances of
// partly received lines, move into new orders of the same supplier (situation "N", lines "ABE",
// with their own instalments); each source line gets its new situation, its status text and the
// new line that took it over (COD_PED_CC_NOVO, IT_COD_PED_CC_NOVO; the new order names its
// source in COD_PED_ORIGEM); every linked order is set in process ("N"); one receipt line per
// link line goes to CC_PEDCOMP_RECEBTO_NPROC.
//
// Line totals and the order's value are kept to the cent, so that the instalments, split by the
// payment term with the last one taking what the others left, add up to the order. Texts are cut
// to their columns. With CONSIDERA_PED_EMPROCESSO "S", the new-order lines an earlier save of
// the same orders made are undone first, found by the link columns, and only the orders that
// save made are removed.

#include "framework/core/errors.h"
#include "receipt/recebimento_compras_routines.h"
#include "receipt/vinculo_pedido_compra.h"

#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::receipt {

class NFeEntrada;

// Where a stock entry's recording differs from the unprocessed receipt's (the defaults): its
// remainder orders are born open ("A"), its links go to CC_PEDCOMP_RECEBTO, every link's
// remainder moves (a link finalised with divergence included), the remainder orders an earlier
// save of the linked orders made are removed whole (lines and instalments), an order that is
// no longer approved (another entry finalised it) is refused, and each linked order ends "D"
// when a line is "INE", "DIQ", "DIP" or "DIV", else "F".
struct OpcoesGravacaoVinculo {
    QString situacaoPedidoNovo = QStringLiteral("N");
    void (*rotinaVinculo)(db::Database &, const PRC_ERP_INSERE_CC_PEDCOMP_RECEBTO_Args &) =
        &PRC_ERP_INSERE_CC_PEDCOMP_RECEBTO_NPROC;
    bool moveTodoSaldo = false;
    bool refazParciais = false;
    bool exigeAprovado = false;
    bool finalizaPorItens = false;
};
OpcoesGravacaoVinculo OpcoesGravacaoVinculoMovimento();

// A linked order another entry took while this one was being keyed: a refusal, not a fault.
class RecusaVinculoCompras : public Error {
public:
    using Error::Error;
};

// The marker a moved line's text takes: "Gerado novo pedido de compra: " + the new order.
QString MarcadorNovoPedido(int novoPedido);

// Runs inside the caller's open transaction (throws tarvo::Error when none is open), after the
// unprocessed entry `lanc` and its items are written. The orders' header and lines are read
// under db::lockRows. A failure throws tarvo::Error with the step's message followed by the
// error's text; the caller rolls back. Nothing is asked or shown.
void GravaRecebimentoParcial(db::Database &db, const NFeEntrada &nfe, int lanc);

// The same over the link and the items as the receipt holds them (the save's tests build them
// without a document).
void GravaRecebimentoParcial(db::Database &db, const VinculoPedidosCompra &vinculo,
                             const QList<ItemNFeVinculo> &itens, int lanc,
                             const OpcoesGravacaoVinculo &op = {});

} // namespace tarvo::receipt
