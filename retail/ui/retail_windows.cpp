#include "retail/ui/retail_windows.h"

namespace tarvo::retail {

void registerRetailWindows()
{
}

} // namespace tarvo::retail
