#pragma once

// Registers the pricing area's windows by class name, so that the menu and other windows open them.

namespace tarvo::pricing {

void registerPricingWindows();

} // namespace tarvo::pricing
