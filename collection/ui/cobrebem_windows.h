#pragma once

namespace tarvo::collection {

// Registers the CobreBem bank road's windows (portfolio composition) by class name.
void registerCobreBemWindows();

} // namespace tarvo::collection
