#pragma once

namespace tarvo::barcode {

// Registers the area's tables: warehouse labels, receipt items of a batch and the relation of
// grouping labels to unit labels.
void registerBarcodeSchema();

// Registers the area's server routines (PRC_ERP_CB_RELACAO_UA_UF, PRC_ERP_MONTA_CODIGO_SSCC).
// Safe to call more than once.
void registerBarcodeRoutines();

} // namespace tarvo::barcode
