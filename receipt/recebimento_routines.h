#pragma once

// The server routines the save of a receipt calls besides the unprocessed-entry writers:
//
// - PRC_ERP_EXEC_RELAC_PRODXFORN (@PCOD_EMP, @PCOD_DIV, @PCOD_PROD, @PCOD_FORN,
//   @PCOD_PROD_FORN, @PUNID_FORN, @PUNID_PROD): the product x supplier relation
//   (CC_REL_PROD_FORN) of that branch, product and supplier inserted, or its supplier's code
//   and units replaced when it exists.
//
// The received order lines are written by receipt/recebimento_compras_routines.h.

namespace tarvo::receipt {

void registerRecebimentoRoutines();

} // namespace tarvo::receipt
