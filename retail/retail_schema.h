#pragma once

namespace tarvo::retail {

// Registers the area's tables: the van-sales parameters, the van branches and the van loads
// with their products, documents, invoices, delivery loads and recharges.
void registerRetailSchema();

} // namespace tarvo::retail
