#pragma once

namespace tarvo::payables {

// Registers the area's tables: payable titles, cost centres and expense accounts.
void registerPayablesSchema();

} // namespace tarvo::payables
