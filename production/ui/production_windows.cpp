#include "production/ui/production_windows.h"

#include "framework/ui/form_registry.h"
#include "production/ui/frm_mnu_pcp.h"

namespace tarvo::production {

void registerProductionWindows()
{
    registerFormClass<TfrmMnuPCP>(QStringLiteral("TfrmMnuPCP"));
}

} // namespace tarvo::production
