#include "logistics/ui/logistics_windows.h"

#include "framework/ui/form_registry.h"
#include "logistics/ui/frm_composicao.h"
#include "logistics/ui/frm_rec_romaneio.h"

namespace tarvo::logistics {

void registerLogisticsWindows()
{
    registerFormClass<TfrmComposicao>(QStringLiteral("TfrmComposicao"));
    registerFormClass<TfrmRecRomaneio>(QStringLiteral("TfrmRecRomaneio"));
}

} // namespace tarvo::logistics
