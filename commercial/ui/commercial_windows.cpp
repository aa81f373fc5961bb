#include "commercial/ui/commercial_windows.h"

#include "framework/ui/form_registry.h"

namespace tarvo::commercial {

void registerCommercialWindows() {}

} // namespace tarvo::commercial
