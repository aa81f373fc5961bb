#pragma once

namespace tarvo::treasury {

// Registers the area's tables: cheques, cash holders, cash accounts and bank accounts.
void registerTreasurySchema();

} // namespace tarvo::treasury
