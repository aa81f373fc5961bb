#pragma once

// Registers the inventory area's windows by class name, so that the menu and other windows open
// them.

namespace tarvo::inventory {

void registerInventoryWindows();

} // namespace tarvo::inventory
