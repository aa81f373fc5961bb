#pragma once

namespace tarvo::commissions {

// Registers the sales goals' windows by their class names, for the sales menu's rows.
void registerMetasWindows();

} // namespace tarvo::commissions
