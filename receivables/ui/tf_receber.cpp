/*
 * Receivables menu window, together with abreFormasPgto, the opening step it shares with the
 * payables menu so that one register serves both sides.
 */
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
    if (!abreFormasPgto(linha, true))
        ModuleMenuWindow::abre(linha);
}

bool abreFormasPgto(const app::LinhaMenuModulo &linha, bool receber)
{
    // False tells the calling menu to open the row through the base class.
    if (linha.classe != QLatin1String("Tfrm_Fpgto"))
        return false;
    setModoContasReceber(receber);
    ui::windowOpener().open(linha.classe, {ui::ModoAbertura::Instancia::Unica, linha.modal,
                                           linha.centralizada, linha.top, linha.left});
    // The register is a single instance, so one already open from the other menu is retitled as
    // well; the test covers the case where no window came up.
    if (QWidget *w = ui::instanciaUnica(QStringLiteral("Tfrm_Fpgto")))
        w->setWindowTitle(receber ? Tfrm_Fpgto::CaptionReceber() : Tfrm_Fpgto::CaptionPagar());
    return true;
}

} // namespace tarvo::receivables
