#pragma once

// Registers the invoicing area's windows by class name, and installs the supervisor dialog as
// the prompt of the release for invoicing an item with negative or zero stock.

namespace tarvo::invoicing {

void registerInvoicingWindows();

} // namespace tarvo::invoicing
