#pragma once

namespace tarvo::salesforce {

// Registers the sales-force windows by class name.
void registerSalesforceWindows();

} // namespace tarvo::salesforce
