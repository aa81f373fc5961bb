#pragma once

// Registers the sales area's windows by class name, so that the menu and other windows open them.

namespace tarvo::sales {

void registerSalesWindows();

} // namespace tarvo::sales
