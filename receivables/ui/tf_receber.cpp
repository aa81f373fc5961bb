#include "receivables/ui/tf_receber.h"

#include "framework/ui/window_opener.h"
#include "receivables/formas_pgto.h"
#include "receivables/receivables_menu.h"
#include "receivables/ui/frm_fpgto.h"

namespace tarvo::receivables {

TF_receber::TF_receber(QWidget *parent)
    : ModuleMenuWindow(QStringLiteral("TF_receber"), Caption(), SistemaContasReceber(),
                       TabelaMenuReceber(), parent)
{
}

QString TF_receber::Caption()
{
    return QStringLiteral(":: Contas a Receber ::");
}

void TF_receber::abre(const app::LinhaMenuModulo &linha)
{
    const bool formas = linha.classe == QLatin1String("Tfrm_Fpgto");
    if (formas)
        setModoContasReceber(true);
    ModuleMenuWindow::abre(linha);
    if (formas) {
        if (QWidget *w = ui::instanciaUnica(QStringLiteral("Tfrm_Fpgto")))
            w->setWindowTitle(Tfrm_Fpgto::CaptionReceber());
    }
}

} // namespace tarvo::receivables
