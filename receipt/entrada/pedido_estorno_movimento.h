#pragma once

// The reversal sales order of a customer's stock movement: a finalised order ('F') marked
// " MOVIM ENTRADA LANC n" with one negative "DEV" item per movement item, its cost and its
// commission total, written inside the save's transaction. Its number numbers the receivable
// title written next, and its commission total goes with it.

#include "receipt/entrada/titulos_movimento.h"

namespace tarvo::db {
class Database;
}

namespace tarvo::receipt {

struct PedidoEstornoMovimento {
    int numero = 0;
    double comissao = 0; // the order's commission total, to the cent
    int vendedor = 0;    // the customer's seller (0 none)
};

// Writes the order of movement `m` (whose items are already stored) with movement type
// `tipoMovto` (2 when 0). Joins the caller's transaction. A failing step throws tarvo::Error with
// its message ("… cod(38) …" to "… cod(41) …") and the database's; so does an order number that
// could not be drawn, so that the save rolls back rather than write order 0.
PedidoEstornoMovimento GeraPedidoEstornoMovimento(db::Database &db, const MovimentoTitulo &m,
                                                  int tipoMovto);

} // namespace tarvo::receipt
