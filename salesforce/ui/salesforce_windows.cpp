#include "salesforce/ui/salesforce_windows.h"

#include "framework/ui/form_registry.h"
#include "salesforce/ui/frm_mnu_adm_afv.h"
#include "salesforce/ui/frm_pdas_config.h"

namespace tarvo::salesforce {

void registerSalesforceWindows()
{
    registerFormClass<TfrmMnuAdmAFV>(QStringLiteral("TfrmMnuAdmAFV"));
    registerFormClass<TfrmPdasConfig>(QStringLiteral("TfrmPdasConfig"));
}

} // namespace tarvo::salesforce
