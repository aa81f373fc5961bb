#pragma once

namespace tarvo::receipt {

// Registers the area's tables (the unprocessed entries and their items) and the server
// routines that write them (receipt/unprocessed_entry_routines.h).
void registerReceiptSchema();

} // namespace tarvo::receipt
