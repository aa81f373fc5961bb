#pragma once

namespace tarvo::logistics {

// Registers the server routines of the logistics registers' rules (the vehicle follow-up).
void registerLogisticsRulesRoutines();

} // namespace tarvo::logistics
