#include "pricing/ui/pricing_windows.h"

#include "framework/ui/form_registry.h"
#include "pricing/ui/f_tab_prod.h"

namespace tarvo::pricing {

void registerPricingWindows()
{
    // One lookup at a time: the open one is shown again.
    registerFormClass(QStringLiteral("TF_tabProd"), []() -> QWidget * {
        return F_tabProd ? static_cast<QWidget *>(F_tabProd) : new TF_tabProd();
    });
}

} // namespace tarvo::pricing
