#pragma once

namespace tarvo::pricing {

// Registers the area's tables: price lists.
void registerPricingSchema();

} // namespace tarvo::pricing
