#pragma once

namespace tarvo::receivables {

// Registers the area's tables: receivable titles and their instalments, document types and the
// receivables parameters.
void registerReceivablesSchema();

} // namespace tarvo::receivables
