#include "production/ui/frm_mnu_pcp.h"

#include "production/pcp_comum.h"
#include "production/pcp_menu.h"

namespace tarvo::production {

TfrmMnuPCP::TfrmMnuPCP(QWidget *parent)
    : ModuleMenuWindow(QStringLiteral("TfrmMnuPCP"), Caption(), SistemaPcp(), TabelaMenuPCP(),
                       parent)
{
}

QString TfrmMnuPCP::Caption()
{
    return QStringLiteral(":: PCP ::");
}

} // namespace tarvo::production
