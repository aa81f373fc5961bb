#include "collection/ui/cobrebem_windows.h"

#include "collection/ui/frm_comp_cobranca.h"
#include "framework/ui/form_registry.h"

namespace tarvo::collection {

void registerCobreBemWindows()
{
    registerFormClass<TfrmCompCobranca>(QStringLiteral("TfrmCompCobranca"));
}

} // namespace tarvo::collection
