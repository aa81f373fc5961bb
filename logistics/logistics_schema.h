#pragma once

namespace tarvo::logistics {

// Registers the area's tables (delivery itineraries) and its SQL functions (the label texts'
// FN_ERP_SEPARADOR).
void registerLogisticsSchema();

} // namespace tarvo::logistics
