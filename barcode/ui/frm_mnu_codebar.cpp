/*
 * Opens the bar-code module's menu window by handing the module's system and menu table to the
 * generic ModuleMenuWindow.
 */
#include "barcode/ui/frm_mnu_codebar.h"

#include "barcode/codebar_menu.h"

namespace tarvo::barcode {

TfrmMnuCodeBar::TfrmMnuCodeBar(QWidget *parent)
    : ModuleMenuWindow(QStringLiteral("TfrmMnuCodeBar"), Caption(), SistemaCodeBar(),
                       TabelaMenuCodeBar(), parent)
{
}

QString TfrmMnuCodeBar::Caption()
{
    return QStringLiteral(":: ZodeZev ::");
}

} // namespace tarvo::barcode
