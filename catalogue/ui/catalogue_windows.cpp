#include "catalogue/ui/catalogue_windows.h"

#include "framework/ui/form_registry.h"

namespace tarvo::catalogue {

void registerCatalogueWindows()
{
}

} // namespace tarvo::catalogue
