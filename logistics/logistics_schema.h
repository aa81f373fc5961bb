#pragma once

namespace tarvo::logistics {

// Registers the area's tables: delivery itineraries.
void registerLogisticsSchema();

} // namespace tarvo::logistics
