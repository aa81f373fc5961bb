#pragma once

namespace tarvo::receipt {

// Registers the area's tables (the unprocessed entries and their items; the routines that write
// them are in stock/entrada_nproc_routines.h).
void registerReceiptSchema();

} // namespace tarvo::receipt
