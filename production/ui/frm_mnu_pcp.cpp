/*
 * Builds the module menu window and, once the base class has opened a routine's window, looks that
 * window up among the application's widgets to start its search.
 */
#include "production/ui/frm_mnu_pcp.h"

#include "production/pcp_comum.h"
#include "production/pcp_menu.h"
#include "production/ui/frm_pcp_neces_x_capac.h"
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
    // The base call hands back no window, so it is found by object name, which must equal
    // linha.classe; hidden widgets are skipped.
    for (QWidget *w : QApplication::allWidgets()) {
        if (!w->isVisible() || w->objectName() != linha.classe)
            continue;
        if (auto *necessidades = qobject_cast<TfrmPCPNecessidades *>(w)) {
            necessidades->btnPesqPlanoProdClick();
            return;
        }
        if (auto *capacidade = qobject_cast<TfrmPCPNecesXCapac *>(w)) {
            capacidade->actPesquisarExecute();
            return;
        }
    }
}

} // namespace tarvo::production
