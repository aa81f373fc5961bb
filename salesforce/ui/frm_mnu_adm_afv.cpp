/*
 * Puts the sales-force administration routines in a module menu and holds back the gated ones
 * until the installed check answers true.
 */
#include "salesforce/ui/frm_mnu_adm_afv.h"

#include "salesforce/adm_afv_menu.h"
#include "salesforce/pdas_config.h"

namespace tarvo::salesforce {

std::function<bool()> TfrmMnuAdmAFV::VerificaHabilitacaoAfv;

TfrmMnuAdmAFV::TfrmMnuAdmAFV(QWidget *parent)
    : ModuleMenuWindow(QStringLiteral("TfrmMnuAdmAFV"), Caption(), SistemaAdmAfv(),
                       TabelaMenuAdmAfv(), parent)
{
}

QString TfrmMnuAdmAFV::Caption()
{
    return QStringLiteral(":: Administração AFV::");
}

void TfrmMnuAdmAFV::abre(const app::LinhaMenuModulo &linha)
{
    // The first operand keeps an empty std::function from being called, which would throw
    // std::bad_function_call.
    if (RotinaExigeHabilitacaoAfv(linha.caption) &&
        !(VerificaHabilitacaoAfv && VerificaHabilitacaoAfv()))
        return;
    ModuleMenuWindow::abre(linha);
}

} // namespace tarvo::salesforce
