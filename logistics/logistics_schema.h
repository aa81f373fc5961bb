#pragma once

namespace tarvo::logistics {

// Registers the area's tables (delivery itineraries) and its server routines (order weights).
void registerLogisticsSchema();

} // namespace tarvo::logistics
