#pragma once

namespace tarvo::catalogue {

// Registers the product catalogue's own tables (fiscal texts and the registers' companions).
void registerCatalogueSchema();

} // namespace tarvo::catalogue
