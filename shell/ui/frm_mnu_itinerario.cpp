/*
 * Supplies the generic module menu window with the logistics caption, system and menu table; the
 * base class does the rest.
 */
#include "shell/ui/frm_mnu_itinerario.h"

#include "shell/logistics_menu.h"

namespace tarvo::shell {

TfrmMnuItinerario::TfrmMnuItinerario(QWidget *parent)
    : ModuleMenuWindow(QStringLiteral("TfrmMnuItinerario"), Caption(), SistemaLogistica(),
                       TabelaMenuLogistica(), parent)
{
}

QString TfrmMnuItinerario::Caption()
{
    return QStringLiteral(":: Logística ::");
}

} // namespace tarvo::shell
