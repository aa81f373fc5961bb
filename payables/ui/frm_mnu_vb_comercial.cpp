/*
 * Builds the commercial allowance menu by handing the generic module menu window its name,
 * caption, system and routine table, and adds no behaviour of its own.
 */
#include "payables/ui/frm_mnu_vb_comercial.h"

#include "payables/menu_verba_comercial.h"
#include "payables/verba_comercial.h"

namespace tarvo::payables {

TfrmMnuVBComercial::TfrmMnuVBComercial(QWidget *parent)
    : ModuleMenuWindow(QStringLiteral("TfrmMnuVBComercial"), Caption(), SistemaVerbaComercial(),
                       TabelaMenuVerbaComercial(), parent)
{
}

QString TfrmMnuVBComercial::Caption()
{
    return QStringLiteral(":: Verba Comercial ::");
}

} // namespace tarvo::payables
