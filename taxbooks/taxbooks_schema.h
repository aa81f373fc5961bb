#pragma once

namespace tarvo::taxbooks {

// Registers the area's tables: the tax-file generation parameters of companies and branches.
void registerTaxbooksSchema();

} // namespace tarvo::taxbooks
