#pragma once

namespace tarvo::receivables {

// Registers the area's tables (receivable titles and their instalments, document types, the
// receivables parameters, boletos, settlement batches with their cancellation copies, collection
// route receipts) and its server routines. The counters live in TPARAMETROS (the application's
// schema), which a database with these tables also needs.
void registerReceivablesSchema();

} // namespace tarvo::receivables
