#pragma once

// Registers the sales report windows by class name, so that the sales menu opens them.

namespace tarvo::reports {

void registerReportsWindows();

} // namespace tarvo::reports
