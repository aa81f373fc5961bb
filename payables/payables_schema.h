#pragma once

namespace tarvo::payables {

// Registers the area's tables (payable titles and instalments, their cancellation log, cost
// centres, expense accounts) and its routines.
void registerPayablesSchema();

} // namespace tarvo::payables
