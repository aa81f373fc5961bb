#pragma once

namespace tarvo::commercial {

// Registers the commercial area's windows by class name.
void registerCommercialWindows();

} // namespace tarvo::commercial
