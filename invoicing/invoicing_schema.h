#pragma once

namespace tarvo::invoicing {

// Registers the area's tables: fiscal operation codes and the invoicing parameters of each company.
void registerInvoicingSchema();

} // namespace tarvo::invoicing
