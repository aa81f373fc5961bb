#include "taxbooks/ui/taxbooks_windows.h"

#include "framework/ui/form_registry.h"
#include "taxbooks/ui/frm_param_efd_piscofins.h"

namespace tarvo::taxbooks {

void registerTaxbooksWindows()
{
    registerFormClass<TfrmParamEFDPISCOFINS>(QStringLiteral("TfrmParamEFDPISCOFINS"));
}

} // namespace tarvo::taxbooks
