#include "commercial/ui/commercial_windows.h"

#include "commercial/ui/frm_cpg.h"
#include "framework/ui/form_registry.h"

namespace tarvo::commercial {

void registerCommercialWindows()
{
    registerFormClass<TfrmCPG>(QStringLiteral("TfrmCPG"));
}

} // namespace tarvo::commercial
