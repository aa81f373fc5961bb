#pragma once

namespace tarvo::inventory {

// Registers the area's tables: the stock movement headers and their items.
void registerInventorySchema();

} // namespace tarvo::inventory
