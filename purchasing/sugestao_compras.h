#pragma once

// The purchase suggestion routines, PRC_ERP_CONS_SUGCOMPRAS (one row per branch and product) and
// PRC_ERP_CONS_SUGCOMPRAS_AGRUPADO (the branches added together, COD_FIL 0), with the same
// thirty parameters, and the per-user column choice PRC_ERP_ATUALIZA_CC_SUGESTAO_COLUNAS_USUARIO.
//
// Lists (@PCOD_DIV, @PMERCADORIA, @PCLASSE, @PFABRICANTE, @PTIPO_MOVTO, @PCOMPRADOR) arrive as
// "(1,2)", "(000)" (all) or "()" (none: no row) and are read by the list-parameter parser, which
// refuses anything else; every value is bound.
//
// What the figures mean here:
// - stock (ESTOQUE): the branch's physical balance in CE_ESTOQUEFILIAL;
// - minimum, maximum, lead time (DIAS_ENTREGA) and days of stock: the branch's row of
//   CE_PRODUTOS_FILIAL, else the product's own;
// - open sales (PED_VENDA_EM_ABERTO): items not cancelled of the branch's sales orders open, for
//   separation or in process ('A', 'S', 'P'), whatever their date; ESTOQUE_R = stock less them;
// - open purchases (PED_COMPRA_EM_ABERTO): open items ('ABE') of purchase orders open, approved
//   or in process ('A', 'P', 'N') of the branch; with @PPED_COMPRAS_ABERTO 1 only orders dated
//   in the purchases period;
// - consumption (CONSUMO_NO_PERIODO): items not cancelled of the branch's concluded sales
//   orders ('F') dated in the sales period, of the chosen movement types;
// - CD branch and stock: the branch whose COD_DIV_INTEGRACAO is the row branch's
//   COD_CENTRO_DISTRIB_FORN, and its physical balance of the product (none: 0 and 0);
// - quantity at the delivery date (QTD_DATA_ENTREGA): ESTOQUE_R less the daily consumption of
//   the period times the lead time (open purchases are not counted: rule 7 subtracts them);
// - reorder point: type 0 (consumption / days of the period) x lead time + minimum (a one-day
//   period counts as one day); type 1 consumption x (lead time + margin), at least the minimum;
// - last purchase: the latest item of a purchase order not cancelled, company-wide;
// - a branch with a replenishment price list (TDIVISAO.COD_LSTPRC_REPOSICAO) takes the price of
//   that list and the row keeps the list in COD_LSTPRC.
// Quantities come in the unit of @PUNID_PROD (0 base, 1 purchase factor, 2 standard package),
// the first QTD_COMPRA and VR_UNIT_COMPRA by the rules of @PTIPO_SUG_QTD and @PTIPO_SUG_VALOR.
// VR_UNIT_BASE carries the base-unit price the client-side rules convert from.

#include <QStringList>

namespace tarvo::purchasing {

inline constexpr const char *kSugCompras = "PRC_ERP_CONS_SUGCOMPRAS";
inline constexpr const char *kSugComprasAgrupado = "PRC_ERP_CONS_SUGCOMPRAS_AGRUPADO";
inline constexpr const char *kColunasUsuario = "PRC_ERP_ATUALIZA_CC_SUGESTAO_COLUNAS_USUARIO";

// The 22 optional columns, in the order of the column routine's parameters.
const QStringList &colunasOpcionaisSugestao();

void registerSugestaoComprasRoutines();

} // namespace tarvo::purchasing
