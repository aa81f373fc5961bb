#pragma once

// The server routines of lots with validity (CE_LOTEVALIDADE) and their links to order items
// (PV_PED_ITEM_LOTVAL):
//
// - SP_ERP_CONS_LOTE_VALIDADE (@PCOD_EMP, @PCOD_FIL, @PCOD_PROD): the product's lots of the
//   branch that still hold a balance, the negative lot left out, the earliest validity first;
//   lots expired at the server's date come after every valid one.
// - SP_ERP_INSERE_ITEM_LOTEVAL (@PCOD_EMP, @PCOD_PED, @PCOD_PROD, @PITEM, @PID_LOTEVAL, @PQTD,
//   @PTIPO_INCLUSAO): one link, posted at the server's date and time.
// - SP_ERP_ATUALIZA_LOTE_VALIDADE (@PCOD_EMP, @PCOD_FIL, @PCOD_PROD, @PID_LOTEVAL, @PQTD): the
//   quantity goes out of the lot (SAIDAS up, SLD_FINAL down).
// - SP_ERP_LANCA_LOTEVAL_NEGATIVO (@PID_LOTEVAL, @PCOD_EMP, @PCOD_FIL, @PNUM_LOTE, @PCOD_PROD,
//   @PQTD): a new negative lot holding the (negative) quantity: SLD_INICIAL 0, SLD_FINAL the
//   quantity, SAIDAS its opposite.
// - SP_ERP_LANCA_LOTEVALIDADE (@PID_LOTEVAL, @PCOD_EMP, @PCOD_FIL, @PCOD_PROD, @PNUM_LOTE,
//   @PLANC, @PDT_VALIDADE, @PDT_FABRIC, @PSLD_INICIAL, @PSAIDAS, @PSLD_FINAL, @POBS,
//   @PDT_CADASTRO, @PDT_ALTERACAO, @PUSR_CADASTRO, @PUSR_ALTERACAO, @PTIPO_INCLUSAO,
//   @PLOTE_FORNECEDOR): a batch received by the stock entry @PLANC, under the key the caller
//   reserved (ProximoCodigo of ID_LOTEVALIDADE); texts cut to their columns.
// - SP_ERP_ATUALIZA_LOTEVALIDADE (@PID_LOTEVAL, @PCOD_EMP, @PCOD_FIL, @PCOD_PROD, @PNUM_LOTE,
//   @PLANC, @PDT_VALIDADE, @PDT_FABRIC, @PSLD_INICIAL, @PSAIDAS, @PSLD_FINAL, @POBS,
//   @PDT_ALTERACAO, @PUSR_ALTERACAO, @PTIPO_INCLUSAO): the batch of that key in the company
//   rewritten for the stock entry @PLANC (kept again, or taken over from no movement).
// - SP_ERP_ATUALIZA_LOTE_VALIDADE_NEGATIVO (@PCOD_EMP, @PCOD_FIL, @PCOD_PROD, @PID_LOTE, @PQTD):
//   a further (negative) quantity on the negative lot.
// - SP_ERP_ESTORNA_LOTE_VALIDADE (@PCOD_EMP, @PID_LOTE, @PCOD_PROD, @PQTD, @PNEGATIVO): a link's
//   quantity goes back to its lot; with @PNEGATIVO 'S' the negative quantity is taken back off
//   the negative lot.
// - SP_ERP_CONSULTA_RELACIONAMENTO_PEDIDO_LOTE_VALIDADE and
//   SP_ERP_DELETA_RELACIONAMENTO_PEDIDO_LOTE_VALIDADE (@PCOD_EMP, @PCOD_PED, @PCOD_PROD, @PITEM):
//   the links of one link number, listed or deleted.
// - SP_ERP_CONS_MAX_ITEM_PV_PED_ITEM_LOTVAL (@PCOD_EMP, @PCOD_PED): ITEM, the order's highest
//   link number (null without links).
//
// A lot that the company, branch and product do not name is refused with an error, so a failed
// posting never passes for a done one.

namespace tarvo::db {
class Database;
}

namespace tarvo::stock {

// Takes up to `wanted` out of the lot without ever taking it below zero, and returns what it
// took (0 when the lot is empty). `balance` is the lot's balance as the caller read it; when
// another workstation has taken from the lot since, the take is read again and lowered.
double takeAvailableFromLot(db::Database &db, int company, int branch, int product, int lotId,
                            double balance, double wanted);

// Registers the routines above (again: replaces them).
void registerLotRoutines();

} // namespace tarvo::stock
