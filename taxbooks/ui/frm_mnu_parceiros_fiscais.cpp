#include "taxbooks/ui/frm_mnu_parceiros_fiscais.h"

#include "taxbooks/fiscal_partners_menu.h"

namespace tarvo::taxbooks {

TfrmMnuParceirosFiscais::TfrmMnuParceirosFiscais(QWidget *parent)
    : ModuleMenuWindow(QStringLiteral("TfrmMnuParceirosFiscais"), Caption(),
                       SistemaParceirosFiscais(), TabelaMenuParceirosFiscais(), parent)
{
}

QString TfrmMnuParceirosFiscais::Caption()
{
    return QStringLiteral(":: Parceiros Fiscais ::");
}

} // namespace tarvo::taxbooks
