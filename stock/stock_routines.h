#pragma once

// The server routines of stock balances:
//
// - SP_ERP_ALTCE_PRODUTO_ESTOQUE (@PCOD_EMP, @PCOD_FIL, @PCOD_PROD, @PUNID, @PTIPO_MOVTO,
//   @PQTD_MOVTO, @PHISTORICO, @PUSUARIO, @PTIPO_BAIXA, @PDATA_MOVIMENTO, @PHORA_MOVIMENTO,
//   @PCUSTO_PRODUTO, @PLANC_RETROATIVO, @PHAB_TRANSACAO): one stock movement. The stock of a
//   product with a master product is the master's. 'E' adds the quantity, 'S' takes it away,
//   'F' makes the balance equal to it; '0' moves the physical balance, '1' the fiscal, '2' both,
//   in the branch (CE_ESTOQUEFILIAL) and in the company total (CE_PRODUTOS). Each movement adds
//   one row to CE_MOVIMENTO_ESTOQUE with the signed changes, the history and the user. Balances
//   change by atomic increments; the product row is locked first and the branch row next, so
//   movements of one product queue one behind the other and two workstations never lose an
//   update.
//   A retroactive movement ('S' with a date) is dated then; a setting by count is then measured
//   against the balance at that date. The transaction flag is accepted and not needed: the
//   routine always runs inside the caller's transaction, or in one of its own.
// - SP_ERP_ALTCE_PRODUTOS_DATAULTCOMPRA (@PCOD_EMP, @PCOD_PROD, @PDT_ULTCOMPRA): DT_COMPRA of
//   the product, never moved back by an older date.
// - PRC_ERP_ATUALIZA_IT_PRECIF (@PCOD_EMP, @PCOD_DIV, @PCOD_LANC, @PCUSTO_FILIAL,
//   @PVR_COMPRA_IGUAL): the items of the branch's entry (CE_MOVIM_ITEM, quantity above 0) wait
//   for pricing, FLAG 'A', when the entry's operation (TCFO by the header's CFOP) has
//   HAB_PRECIFICACAO 'S' and is no reversal; items priced (a DT_PRECIFICACAO) or saved ('I')
//   are left alone. The two flags are the pricing window's to apply when it lists the items.
// - PRC_ERP_ATUALIZA_IMPOSTO_MEDIO_PRODUTO (@PCOD_EMP, @PLANC): after the entry's movements,
//   each product of the entry (the item's PRODUTO is the product's CODBARRAS) gets as
//   VR_MEDIO_BASE_ST, VR_MEDIO_ST and VR_MEDIO_ICMS (per unit, 2 decimals)
//   (average x stock before the entry + the entry's BC_ICMS_ST, VR_ICMS_ST, VR_ICMS_ORIGINAL) /
//   (stock before the entry + the entry's quantity), a negative stock before counting as 0.
//   Both refuse a missing company or entry number.
// - FN_ERP_ESTOQUE_EMPENHO (@PCOD_EMP, @PCOD_FIL, optional @PCOD_PROD): one row per product of
//   the branch (branch 0: of every branch, summed): COD_EMP, COD_FIL, COD_PROD, ESTOQUE,
//   QTD_EMPENHO, ESTOQUE_REAL (the physical balance less the committed quantity), DESCRICAO,
//   UNID (the product's description and unit).
// - FN_ERP_ESTOQUE_EMPENHO_FISCAL (@PCOD_EMP, @PCOD_FIL): the fiscal counterpart, one row per
//   branch and product (branch 0: every branch) of VW_ERP_ESTOQUE_EMPENHO_FISCAL: COD_EMP,
//   COD_FIL, COD_PROD, ESTOQUE (the fiscal balance), QTD_EMPENHO, ESTOQUE_REAL.
// - SP_ERP_CONS_ESTOQUE_VISFILIAL_USUARIO (@PCOD_EMP, @PCOD_PROD, @PCOD_USER, @PFISC): the
//   product's stock in each branch of the company (only those of TUSUARIOS_VISFILIAL when a user
//   is given): COD_FIL, FILIAL, ESTOQUE (the fiscal balance when @PFISC is "S"), QTD_EMPENHO.

namespace tarvo::stock {

// Registers the routines above (again: replaces them).
void registerStockRoutines();

} // namespace tarvo::stock
