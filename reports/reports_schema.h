#pragma once

namespace tarvo::reports {

// Registers the sales reports' indexes over the orders (after the sales area's tables).
void registerReportsSchema();

} // namespace tarvo::reports
