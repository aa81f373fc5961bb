#pragma once

namespace tarvo::payables {

// Registers the area's tables (payable titles and instalments, their cancellation log, cost
// centres, expense accounts, the allowance deductions by movement type) and its routines.
void registerPayablesSchema();

} // namespace tarvo::payables
