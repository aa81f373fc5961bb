#include "production/ui/frm_mnu_pcp.h"

#include "production/pcp_comum.h"
#include "production/pcp_menu.h"
#include "production/ui/frm_pcp_necessidades.h"

#include <QApplication>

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

void TfrmMnuPCP::abre(const app::LinhaMenuModulo &linha)
{
    ModuleMenuWindow::abre(linha);
    if (linha.classe != QStringLiteral("TfrmPCPNecessidades"))
        return;
    for (QWidget *w : QApplication::allWidgets())
        if (auto *necessidades = qobject_cast<TfrmPCPNecessidades *>(w);
            necessidades && necessidades->isVisible()) {
            necessidades->btnPesqPlanoProdClick();
            return;
        }
}

} // namespace tarvo::production
