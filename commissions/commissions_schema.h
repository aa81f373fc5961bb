#pragma once

namespace tarvo::commissions {

// Registers the area's tables: commission rules by discount range.
void registerCommissionsSchema();

} // namespace tarvo::commissions
