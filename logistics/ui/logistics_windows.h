#pragma once

namespace tarvo::logistics {

// Registers the delivery-load windows by class name.
void registerLogisticsWindows();

} // namespace tarvo::logistics
