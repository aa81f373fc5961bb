/*
 * Shows the treasury menu by giving the shared menu window its name, caption, system and menu
 * table, adding no behaviour of its own.
 */
#include "treasury/ui/frm_mnu_tesouraria.h"

#include "treasury/menu_tesouraria.h"

namespace tarvo::treasury {

TfrmMnuTesouraria::TfrmMnuTesouraria(QWidget *parent)
    : ModuleMenuWindow(QStringLiteral("TfrmMnuTesouraria"), Caption(), SistemaTesouraria(),
                       TabelaMenuTesouraria(), parent)
{
}

QString TfrmMnuTesouraria::Caption()
{
    return QStringLiteral(":: Tesouraria ::");
}

} // namespace tarvo::treasury
