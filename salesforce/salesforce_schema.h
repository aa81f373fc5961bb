#pragma once

namespace tarvo::salesforce {

// Registers the area's tables: handhelds of the sales force.
void registerSalesforceSchema();

} // namespace tarvo::salesforce
