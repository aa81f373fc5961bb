/*
 * Builds the retail menu window by handing its class name, caption, system and menu table to the
 * `ModuleMenuWindow` base.
 */
#include "retail/ui/frm_mnu_varejo_pdv.h"

#include "retail/varejo_menu.h"

namespace tarvo::retail {

TfrmMnuVarejoPDV::TfrmMnuVarejoPDV(QWidget *parent)
    : ModuleMenuWindow(QStringLiteral("TfrmMnuVarejoPDV"), Caption(), SistemaVarejo(),
                       TabelaMenuVarejo(), parent)
{
}

QString TfrmMnuVarejoPDV::Caption()
{
    return QStringLiteral(":: Varejo - Zorbel ::");
}

} // namespace tarvo::retail
