#pragma once

namespace tarvo::sales {

// Registers the area's tables: the sales parameters.
void registerSalesSchema();

} // namespace tarvo::sales
