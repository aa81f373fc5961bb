#pragma once

namespace tarvo::commercial {

// Registers the area's tables: cities, activities, customers, sellers, payment forms, and
// payment terms with their instalments and boleto parameters.
void registerCommercialSchema();

} // namespace tarvo::commercial
