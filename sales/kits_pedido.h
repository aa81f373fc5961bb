#pragma once

// Kit compositions of a sales order: loading the stored compositions of an order into the
// sales data module's cdsComposicoesPed (one row per kit) and cdsItensComposicoesPed (its
// products, a detail on NUM_COMP), and writing them back in the caller's transaction. Work on
// the current company. The item guard is ValidaItemComposicao (order_entry_services.h).
//
// Server routines registered here:
// - PRC_ERP_INSERE_PV_PED_KIT (@PCOD_EMP, @PCOD_PED, @PNUM_COMP, @PQTD_COMP, @PDESCRICAO_COMP)
//   and PRC_ERP_INSERE_PV_PED_KIT_ITEM (@PCOD_EMP, @PCOD_PED, @PNUM_COMP, @PITEM, @PCOD_PROD,
//   @PQTD_PROD, @PVR_VENDA, @PVR_VENDA_ORIG, @PEMB) store one row each.
// - PRC_ERP_PESQUISA_PED_KIT (@PCOD_EMP, @PCOD_DIV, @PCOD_PED): the order's composition items
//   by NUM_COMP and ITEM with their product's data; per row the values of one kit:
//   QTD_TOTAL = QTD_PROD × QTD_COMP, VR_TOTAL = QTD_PROD × VR_VENDA, VR_TOTAL_ORIG = QTD_PROD ×
//   VR_VENDA_ORIG, PESO_TOTAL = QTD_PROD × PESO_BRUTO; SALDO_ESTOQUE is the stock of the product
//   at the branch (0 without a stock row); EX is empty.

#include "framework/db/row_set.h"

#include <QString>

namespace tarvo::sales {

class Tdm_venda;

// Loads the order's compositions. True also when it has none (both tables are then left
// closed); false, after "ERRO ao Pesquisar Composição de Kits!", when the search failed.
bool CarregaComposicoesKitPedido(Tdm_venda &dm, int order, int branch);

// Replaces the stored compositions of the order (headers and items) by the two tables, in the
// caller's transaction (one of its own when none is open). False with `error` set at the first
// failure; the caller rolls back.
bool GravaComposicoesKitPedido(Tdm_venda &dm, int order, QString &error);

// Steps of the two above.
db::RowSet PesquisaComposicoesKitPedido(Tdm_venda &dm, int order, int branch);
void MontaComposicoesKitPedido(Tdm_venda &dm, const db::RowSet &rows);
// Deletes the order's stored composition items and headers, so a save never duplicates them.
bool RemoveComposicoesKitPedido(Tdm_venda &dm, int order, QString &error);
bool InsereComposicaoKitPedido(Tdm_venda &dm, int order, QString &error);
bool InsereItemComposicaoKitPedido(Tdm_venda &dm, int order, QString &error);

void registerKitsPedidoRoutines();

// Opens the two tables empty, with their fields, when they are closed (the kit wizard's
// summary page); open ones are left as they are.
void CriaComposicoesKitPedido(Tdm_venda &dm);

} // namespace tarvo::sales
