#pragma once

// The seller's commercial-allowance balance as the order checks read it.
//
// Server routine (registerSaldoVerbaVendedorRoutines):
// - SP_ERP_CONSVBCOMERCIAL_SINT_ULTFECHTO (@PCOD_EMP, @PCOD_VEND): the seller's allowance
//   statement VD_VBEXTRATO summed up as one row: VLR_SALDO (the balance carried from the last
//   closing; no closing is kept yet, so 0), VLR_ENTRADA (the credits 'C') and VLR_SAIDA (the
//   debits 'D', negative). Entries whose STATUS is 'C' (cancelled) count for nothing. The
//   balance is the sum of the three columns. A missing company or seller is refused.

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

// VLR_SALDO + VLR_ENTRADA + VLR_SAIDA of the routine, to the cent. Errors are raised.
double ConsultaSaldoVerbaVendedor(db::Database &db, int company, int seller);

// Registers the routine above (again: replaces it).
void registerSaldoVerbaVendedorRoutines();

} // namespace tarvo::sales
