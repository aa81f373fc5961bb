#include "sales/ui/sales_windows.h"

#include "framework/ui/form_registry.h"

namespace tarvo::sales {

void registerSalesWindows()
{
}

} // namespace tarvo::sales
