#pragma once

namespace tarvo::taxbooks {

// Registers the area's tables (the tax-file generation parameters of companies and branches,
// record 1601, the saved adjustment commands) and its server routines.
void registerTaxbooksSchema();

} // namespace tarvo::taxbooks
