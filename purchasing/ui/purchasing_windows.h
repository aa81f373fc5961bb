#pragma once

namespace tarvo::purchasing {

// Registers the area's windows by class name: the purchasing and stock menus.
void registerPurchasingWindows();

} // namespace tarvo::purchasing
