#pragma once

// The server functions and procedures of inventory runs, as registered routines (their rules
// are explained in conferencia_inventario.h):
// - FN_ERP_INVENTARIO_GET_RESUMO_INVENTARIO (@PCOD_EMP, @PCOD_LANC): one summary row;
// - FN_ERP_GET_ITENS_INVENTARIO (@PCOD_EMP, @PCOD_LANC): the items and, for a total inventory,
//   the branch's products with stock of the chosen goods types that are not items yet (ITEM
//   null);
// - FN_ERP_STATUS_ITENS_INVENTARIO (@PCOD_EMP, @PCOD_LANC): STATUS, STATUS_CICLO and
//   STATUS_AVANCO per ITEM;
// - PRC_ERP_INVENTARIO_GET_NEW_ITEM_NUM, PRC_ERP_INVENTARIO_ADD_NEW_ITEM,
//   PRC_ERP_INVENTARIOS_INCLUIR_CONFERENCIA;
// - PRC_ERP_INVENTARIO_ITENS_COM_CONTAGEM / _SEM_CONTAGEM (@PCOD_EMP, @PCOD_LANC): the items
//   with any cycle count or reading, and the inventory's products with neither (products of a
//   total inventory that are not items yet included), for the item status window.
// Each reads a count with a fixed handful of statements, whatever its size.

namespace tarvo::stock {

void registerInventoryCountRoutines();

} // namespace tarvo::stock
