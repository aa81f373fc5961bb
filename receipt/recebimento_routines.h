#pragma once

// The server routines the save of a receipt calls besides the unprocessed-entry writers:
//
// - PRC_ERP_EXEC_RELAC_PRODXFORN (@PCOD_EMP, @PCOD_DIV, @PCOD_PROD, @PCOD_FORN,
//   @PCOD_PROD_FORN, @PUNID_FORN, @PUNID_PROD): the product x supplier relation
//   (CC_REL_PROD_FORN) of that branch, product and supplier inserted, or its supplier's code
//   and units replaced when it exists.
// - PRC_ERP_INSERE_CC_PEDCOMP_RECEBTO_NPROC and PRC_ERP_INSERE_CC_PEDCOMP_RECEBTO (@PCOD_EMP,
//   @PCOD_PED_CC, @PIT_COD_PED_CC, @PUNID, @PCOD_PROD, @PCOD_LANC_CE, @PIT_COD_LANC_CE,
//   @PQTD_REC, @PVR_UNIT, @POBS, @PFLAG, @PSITUACAO, @PCOD_PED_CC_NOVO, @PIT_COD_PED_CC_NOVO,
//   @PQTD_IT_COD_PED_CC_NOVO, @PUSUARIO, @PDATAHORA): one received order line of an
//   unprocessed entry (CC_PEDCOMP_RECEBTO_NPROC) or of a processed one (CC_PEDCOMP_RECEBTO);
//   one body for both. OBS is cut to its column.

namespace tarvo::receipt {

void registerRecebimentoRoutines();

} // namespace tarvo::receipt
