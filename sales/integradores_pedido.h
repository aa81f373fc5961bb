#pragma once

// Sales orders that an integrator (an order origin: the broker desk is origin 3) creates through
// the database, one transaction per order: the number is drawn, each item is staged under it,
// then the order is created from the staged items.
//
// Server routines (registerIntegradoresPedidoRoutines):
// - SP_ERP_GETPROXNUMPEDVENDA_WEBPEDIDO (@PEMPCOD, @PCOD_ORIGEM; in/out @PPEDNUM): the company's
//   next sales-order number from the one counter of SP_ERP_GETPROXNUMPEDVENDA, whatever the
//   origin, so orders of every path never share a number.
// - PRC_INTEGRADORES_GET_PEDIDO_ITEM (@PCOD_EMP, @PCOD_PED, @PCOD_DIV, @PITEM, @PCOD_PROD, @PUNID,
//   @PQTD, @PVR_UNIT, @PVR_TOTAL, @PCOD_LSTPRC, @PFATOR_QTD, @PFATOR_UND, @PPE_QTD, @PPE_UND,
//   @PPESO_BRUTO, @PCOD_ORIGEM; out @RETORNO_OUTPUT, @COD_VENDA_OUTPUT, @COD_RETORNO_OUTPUT):
//   stages the item (INTEGRADORES_PEDIDO_ITEM; the same item again replaces it). A product the
//   company does not have, a blank unit or a quantity not above 0 stage nothing and answer
//   @COD_RETORNO_OUTPUT 0 with the reason in @RETORNO_OUTPUT; else 1.
// - PRC_INTEGRADORES_GET_PEDIDO (@PCOD_EMP, @PCOD_DIV, @PCOD_PED, @PORIGEMPEDIDO, @PCOD_CLI,
//   @PCOD_LSTPRC, @PCOD_PAGTO, @PCOD_ENDERECO, @PDT_ENTREGA, @PVR_PEDIDO, @PVLR_FRETE,
//   @PCOD_VEND, @POBS, @PTIPO_MOVTO, @PUSUARIO; the same outputs): writes PV_PEDIDO and
//   PV_PED_ITEM from the staged items, at the document's unit prices: each item's VR_TOTAL is
//   its quantity times its unit price, rounded; VR_PEDIDO their sum and VR_CUSTO the sum of
//   quantity times unit cost (the unit price, as the document gives no other). The order is
//   dated by the server, situation 'A', ORIGEM_PED the origin. When the order save writes item
//   taxes (EXIBE_TRIBUTOS_IMP_PED_VDA 'S', ORIGEM_CFOP_NF 'M'), each item's PV_PED_ITEM_IMPOSTO
//   row is written the same way, under the order's profile of the tax engine. The staged rows
//   are then removed and @COD_VENDA_OUTPUT gives the order number. No staged item, an unknown
//   customer or a number already used answer 0 with the reason and write nothing. A database
//   failure is raised to the caller, whose transaction rolls the order back.

namespace tarvo::sales {

// Registers the three routines (again: replaces them).
void registerIntegradoresPedidoRoutines();

} // namespace tarvo::sales
