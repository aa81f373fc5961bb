#pragma once

namespace tarvo::stock {

// Registers the area's tables (products, stock sectors and parameters, branch stock and its
// movement history, lots with validity, the CST map, kits, branch product data), the product
// code functions and the stock and lot routines.
void registerStockSchema();

} // namespace tarvo::stock
