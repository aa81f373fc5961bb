#pragma once

// Sales-order numbers: one counter per company, shared by every path that creates an order (the
// number drawn before a save, the header insert, follow-up orders). The counter starts above the
// orders already written, and the order key (COD_EMP, COD_PED) refuses a number used twice. The
// draw joins the caller's transaction: a rolled-back save gives its number back, and another
// workstation waits on the counter row until the first commits.
//
// Server routine:
// - SP_ERP_GETPROXNUMPEDVENDA (@PEMPCOD; out @PPEDNUM): the company's next number. Company 0 or
//   none is refused with "Informe a empresa.".

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

// The company's next sales-order number (1 for its first order).
int ProximoNumeroPedidoVenda(db::Database &db, int company);

// Registers SP_ERP_GETPROXNUMPEDVENDA (again: replaces it).
void registerNumeracaoPedidoRoutines();

} // namespace tarvo::sales
