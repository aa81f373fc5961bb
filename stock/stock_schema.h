#pragma once

namespace tarvo::stock {

// Registers the area's tables: stock sectors and the stock parameters.
void registerStockSchema();

} // namespace tarvo::stock
