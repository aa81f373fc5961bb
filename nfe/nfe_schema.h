#pragma once

namespace tarvo::nfe {

// Registers the area's tables: nF-e parameters of each branch.
void registerNfeSchema();

} // namespace tarvo::nfe
