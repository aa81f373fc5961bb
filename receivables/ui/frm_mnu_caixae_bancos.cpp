#include "receivables/ui/frm_mnu_caixae_bancos.h"

#include "receivables/menus_financeiros.h"

namespace tarvo::receivables {

TfrmMnuCaixaeBancos::TfrmMnuCaixaeBancos(QWidget *parent)
    : ModuleMenuWindow(QStringLiteral("TfrmMnuCaixaeBancos"), Caption(), SistemaCaixaeBancos(),
                       TabelaMenuCaixaeBancos(), parent)
{
}

QString TfrmMnuCaixaeBancos::Caption()
{
    return QStringLiteral(":: Caixa e Bancos ::");
}

} // namespace tarvo::receivables
