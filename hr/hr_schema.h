#pragma once

namespace tarvo::hr {

// Registers the personnel tables (RH_*, DP_*).
void registerHrSchema();

} // namespace tarvo::hr
