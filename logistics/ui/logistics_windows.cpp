#include "logistics/ui/logistics_windows.h"

#include "framework/ui/form_registry.h"
#include "logistics/ui/frm_composicao.h"

namespace tarvo::logistics {

void registerLogisticsWindows()
{
    registerFormClass<TfrmComposicao>(QStringLiteral("TfrmComposicao"));
}

} // namespace tarvo::logistics
