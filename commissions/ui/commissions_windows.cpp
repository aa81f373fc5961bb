#include "commissions/ui/commissions_windows.h"

#include "commissions/ui/frm_comissao_vdr_marg_lucro.h"
#include "commissions/ui/frm_rpt_rel_comissao_iii.h"
#include "framework/ui/form_registry.h"

namespace tarvo::commissions::ui {

void registerCommissionsWindows()
{
    // The commission report III of the sales menu.
    registerFormClass(QStringLiteral("TfrmrptRelComissaoIII"),
                      []() -> QWidget * { return new TfrmrptRelComissaoIII; });
    // The commission rules by profit margin.
    registerFormClass(QStringLiteral("TfrmComissaoVdrMargLucro"),
                      []() -> QWidget * { return new TfrmComissaoVdrMargLucro; });
}

} // namespace tarvo::commissions::ui
