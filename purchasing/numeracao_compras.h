#pragma once

// The numbers of purchasing that two workstations must never share: the purchase order COD_PED,
// the buyer COD_COMPRADOR and the authoriser COD_AUTORIZ, each the largest of the whole table
// (every company together) plus one, reserved through ProximoCodigo. Every writer of these
// tables takes its number here, inside the transaction that writes the row, so that a rolled
// back save gives its number back. Each throws tarvo::Error outside a transaction.

namespace tarvo::db {
class Database;
}

namespace tarvo::purchasing {

int ProximoCodigoPedidoCompra(db::Database &db);
int ProximoCodigoComprador(db::Database &db);
int ProximoCodigoAutorizador(db::Database &db);

} // namespace tarvo::purchasing

namespace tarvo::purchasing {

// The requisition number COD_REQ, table-wide as the three above.
int ProximoCodigoRequisicao(db::Database &db);

} // namespace tarvo::purchasing
