#include "taxbooks/ui/frm_mnu_ressarcimentos.h"

#include "taxbooks/ressarcimento_st_menu.h"

namespace tarvo::taxbooks {

TfrmMnuRessarcimentos::TfrmMnuRessarcimentos(QWidget *parent)
    : ModuleMenuWindow(QStringLiteral("TfrmMnuRessarcimentos"), Caption(), SistemaRessarcimentos(),
                       TabelaMenuRessarcimentos(), parent)
{
}

QString TfrmMnuRessarcimentos::Caption()
{
    return QStringLiteral(":: Ressarcimentos ::");
}

} // namespace tarvo::taxbooks
