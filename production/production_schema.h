#pragma once

namespace tarvo::production {

// Registers the production tables: the production records and the products they made.
void registerProductionSchema();

} // namespace tarvo::production
