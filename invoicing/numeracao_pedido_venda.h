#pragma once

// Sales-order numbers: one counter per company, shared by every path that creates an order (the
// number drawn before a save, the header insert, follow-up orders, a customer return's order).
// The counter starts above the orders already written, and the order key (COD_EMP, COD_PED)
// refuses a number used twice. The draw joins the caller's transaction: a rolled-back save gives
// its number back, and another workstation waits on the counter row until the first commits.
// The returns draw here too, so the counter lives below the sales rules.

#include <QtGlobal>

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

// The company's next sales-order number (1 for its first order). Company 0 or less is refused
// with "Informe a empresa.".
int ProximoNumeroPedidoVenda(db::Database &db, int company);

// The company's highest order written (0 when it has none), the counter's floor.
qint64 MaiorPedidoVenda(db::Database &db, int company);

// The company's last sales-order number: the counter, or its largest order when that is higher.
int NumeroPedidoVendaAtual(db::Database &db, int company);
// The administrator's setting: raises the company's counter to `numero`, locked as a draw locks
// it, inside the caller's transaction; returns the number it held (nothing is written when
// `numero` is not above it).
int ElevaNumeroPedidoVenda(db::Database &db, int company, int numero);

// SP_ERP_GETPROXNUMPEDVENDA: PPEDNUM := company PEMPCOD's next number, as above.
struct SP_ERP_GETPROXNUMPEDVENDA_Result {
    int PPEDNUM = 0;
};
SP_ERP_GETPROXNUMPEDVENDA_Result SP_ERP_GETPROXNUMPEDVENDA(db::Database &db, int PEMPCOD);

} // namespace tarvo::invoicing
