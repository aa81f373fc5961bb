#pragma once

namespace tarvo::treasury {

// Registers the area's tables: cheques, cash holders, cash accounts and bank accounts.
void registerTreasurySchema();
// The views of the cash interface; they read the receivables, payables and payment-form
// tables, so they are registered after those areas' schemas.
void registerInterfaceCaixaSchema();

} // namespace tarvo::treasury
