#pragma once

namespace tarvo::purchasing {

// Registers the area's tables: suppliers.
void registerPurchasingSchema();

} // namespace tarvo::purchasing
