#pragma once

// Server routines read per invoice item: medicine batches, complementary amounts, import
// declarations and their additions, and the export group.

namespace tarvo::nfe {

// Registers SP_NFE_CONS_LOTE_MED_ITEM, SP_NFE_CONSNF_COMPLEMENTAR, PRC_NFE_CONS_ITEM_DI,
// PRC_NFE_CONS_ITEM_DI_ADICAO and PRC_NFE_CONS_GRUPO_EXPORTACAO.
void registerNfeItemRoutines();

} // namespace tarvo::nfe
