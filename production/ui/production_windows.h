#pragma once

namespace tarvo::production {

// Registers the production windows by class name.
void registerProductionWindows();

} // namespace tarvo::production
