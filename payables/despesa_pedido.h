#pragma once

// What a sales order books in payables and in the commercial allowance:
//
// - GeraDespesaDescontoOrcamento: the order's discount as an expense title ("PV", flag "D") with
//   its single instalment.
// - Server routines (registerDespesaPedidoRoutines):
//   - PRC_ERP_INSERE_CP_TITULOS (@PCOD_EMP, @PCOD_FORN, @PTITULO, @PTIPO_TITULO, @PCOD_DIV,
//     @PDT_EMISSAO, @PVR_TOTAL, @PCENTRO_CUSTOS, @POBS, @PFPG, @PSITUACAO, @PFLAG, @PDT_INC,
//     @PUSUARIO_INC, @PDOC, @PESPECIE, @PSERIE, @PCONTA_RESULTADO_RED, @PTIPO_INCLUSAO,
//     @PCOD_BARRAS): one CP_TITULOS row; an empty @PDT_INC takes the server's time.
//   - PRC_ERP_INSERE_CP_PARCELAS (@PCOD_EMP, @PCOD_FORN, @PTITULO, @PTIPO_TITULO, @PPARCELA,
//     @PVR_PARCELA, @PDT_VENCTO, @PBOLETO, @PDT_PAGTO, @PDT_VENCTO_ORIG): one CP_PARCELAS row.
//   - SP_ERP_INCVBEXTRATO_PEDVDA (@PCOD_EMP, @PCOD_FIL, @PCOD_PED): the order's posting to the
//     allowance statement VD_VBEXTRATO (event kEventoVendaVerba, origin 'P'). The order's earlier
//     posting is deleted first, so posting again never doubles it. Then each item not cancelled
//     that was sold away from its list price (VR_VENDA_ORIG set and not 0) moves
//     (VR_UNIT − VR_VENDA_ORIG) × QTD to the cent: above the list a credit 'C', below it a debit
//     'D', VLR_MOVTO always positive. A cancelled order or one without seller posts nothing.
//   - SP_ERP_EXCVBEXTRATO_DEDTPMOVPEDVDA (same parameters): the deduction by movement type
//     (event kEventoDeducaoTipoMovto, origin 'P'). The order's earlier deduction is deleted
//     first; then, when VD_PARAM_VERBAXTPMOVTO has an active ('S') row for the branch
//     @PCOD_FIL, the order's movement type and seller, one debit of VR_PEDIDO × PERC_DEDUCAO /
//     100 to the cent (nothing when it is 0, the order is cancelled or has no seller).
//   - SP_ERP_EXCVBEXTRATO_PEDVDA (same parameters): deletes the order's posting (the reopening
//     of a finalised order).
//   - SP_ERP_INCVBEXTRATO_DEDTPMOVPEDVDA (same parameters): gives the order's deduction back
//     with one entry of the opposite sign of what its deduction entries add up to (nothing
//     when they add up to 0 or the order has no seller).
//   - SP_ERP_EXCVBEXTRATO_DEVOLPEDVDA and SP_ERP_INCVBEXTRATO_DEVOLPEDVDA (same parameters): a
//     return or cancellation of the order withdraws its sale posting; after a return the
//     posting is made again from the items left, as SP_ERP_INCVBEXTRATO_PEDVDA does.
//   - SP_ERP_INCVBEXTRATO_MOVIM (same, plus @PLANC and @PCOD_FILMOVTO, the stock movement and
//     its branch): a stock movement returning goods of the order gives back, per returned item
//     (CE_MOVIM_ITEM naming the order and its item), the allowance the order item earned for
//     that quantity (event kEventoDevolucaoMovimento, dated on the server's day); the
//     movement's earlier posting of the order is deleted first, so posting again replaces it.
//   - SP_ERP_EXCVBEXTRATO_MOVIM (same as the last): deletes that posting of the movement.
//   All raise "Pedido de venda <n> não encontrado." when the order does not exist. Entries are
//   dated on the order's DATA, numbered with the company's next SEQ, and carry the order as
//   NUM_DOC/COD_PEDVDA, the branch as COD_FIL_VDA/COD_FIL_MOVTO and the product and item.
//
// Every statement joins the caller's transaction; a failure raises to it.

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::payables {

inline constexpr int kEventoVendaVerba = 1;
inline constexpr int kEventoDeducaoTipoMovto = 2;
inline constexpr int kEventoDevolucaoMovimento = 3;

// The discount VR_DESC of the PV_PEDIDO row current in `pedido` as a payable of the supplier
// DESPESAS_EXTRAS of the general parameters row current in `parametros` (TPARAMETROS): title
// COD_PED of type "PV" (branch COD_DIV, issued on DATA, situation "F", flag "D", observation
// "DESCONTO EM ORÇAMENTO") and its instalment 1 due on DATA. Nothing when VR_DESC is not above 0;
// raises when the parameters name no supplier.
void GeraDespesaDescontoOrcamento(db::Database &db, db::Dataset &pedido, db::Dataset &parametros);

// Registers the routines above (again: replaces them).
void registerDespesaPedidoRoutines();

} // namespace tarvo::payables
