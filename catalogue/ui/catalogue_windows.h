#pragma once

// Registers the product catalogue's windows by class name, so that the menu and the product
// windows open them.

namespace tarvo::catalogue {

void registerCatalogueWindows();

} // namespace tarvo::catalogue
