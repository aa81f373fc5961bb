#pragma once

// The server routines of the NF-e reversal, joining the caller's transaction:
// - SP_ERP_CancelNF (@pCOD_FIL, @pCOD_EMP, @pNF, @pSERIE, @PUSER_CANC, @HR_CANC, @DT_CANC): the
//   invoice FLAG 'C' with who cancelled it and when; @rCOD_LANC gets its COD_LANC (0 none).
// - SP_ERP_CONSNFPEDIDOCANCEL (@PCOD_EMP, @PCOD_LANC, @PCOD_DIV): COD_PED of the orders the
//   invoice billed (NF_PEDIDO).
// - SP_ERP_ESTORNO_NFE_DENEGADA (@PCOD_EMP, @PCOD_DIV, @PCOD_LANC, @PUSUARIO, @PDATA): the
//   denied invoice's denial recorded as reversed (DENEGADA_ESTORNO 'S', user and date).

namespace tarvo::nfe {

void registerCancelamentoNFRoutines();

} // namespace tarvo::nfe
