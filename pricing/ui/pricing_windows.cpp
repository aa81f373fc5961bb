#include "pricing/ui/pricing_windows.h"

#include "framework/ui/form_registry.h"
#include "pricing/ui/f_tab_prod.h"
#include "pricing/ui/frm_lista_preco2.h"
// Cost simulator
#include "pricing/ui/frm_simulador_custos.h"

namespace tarvo::pricing {

void registerPricingWindows()
{
    // One lookup at a time: the open one is shown again.
    registerFormClass(QStringLiteral("TF_tabProd"), []() -> QWidget * {
        return F_tabProd ? static_cast<QWidget *>(F_tabProd) : new TF_tabProd();
    });
    // The price lists: one window, shown again while open.
    registerFormClass(QStringLiteral("TfrmListaPreco2"), []() -> QWidget * {
        return frmListaPreco2 ? static_cast<QWidget *>(frmListaPreco2) : new TfrmListaPreco2();
    });
    // Cost simulator
    registerFormClass<TfrmSimuladorCustos>(QStringLiteral("TfrmSimuladorCustos"));
}

} // namespace tarvo::pricing
