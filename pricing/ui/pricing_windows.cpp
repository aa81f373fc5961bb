#include "pricing/ui/pricing_windows.h"

#include "framework/ui/form_registry.h"

namespace tarvo::pricing {

void registerPricingWindows()
{
}

} // namespace tarvo::pricing
