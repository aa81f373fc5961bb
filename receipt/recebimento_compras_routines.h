#pragma once

// The server routines that record a receipt against purchase orders.
//
// - PRC_ERP_INSERE_CC_PEDCOMP_RECEBTO_NPROC and PRC_ERP_INSERE_CC_PEDCOMP_RECEBTO (@PCOD_EMP,
//   @PCOD_PED_CC, @PIT_COD_PED_CC, @PUNID, @PCOD_PROD, @PCOD_LANC_CE, @PIT_COD_LANC_CE,
//   @PQTD_REC, @PVR_UNIT, @POBS, @PCOD_PED_CC_NOVO, @PIT_COD_PED_CC_NOVO, @PFLAG,
//   @PQTD_IT_COD_PED_CC_NOVO, @PSITUACAO, @PUSUARIO, @PDATAHORA): one receipt line of an order
//   line, for an unprocessed entry (CC_PEDCOMP_RECEBTO_NPROC) or a processed one
//   (CC_PEDCOMP_RECEBTO). One body writes both. Amounts are rounded to the columns' scales and
//   texts cut to their widths, so both engines keep the same row.
// - PRC_ERP_INSERE_CC_PARCELAS (@PCOD_EMP, @PCOD_FORN, @PCOD_TITULO, @PPARCELA, @PVR_PARCELA,
//   @PDT_VENCTO, @PDT_VENCTO_ORIG): one instalment of a purchase order (COD_TITULO = COD_PED).

#include <QString>
#include <QVariant>

namespace tarvo::receipt {

// Registers the routines above (again: replaces them).
void registerRecebimentoComprasRoutines();

// `valor` cut to the declared width of table.column (as it is when the column is no text).
QVariant CortaParaColuna(const QString &tabela, const QString &coluna, const QString &valor);

} // namespace tarvo::receipt
