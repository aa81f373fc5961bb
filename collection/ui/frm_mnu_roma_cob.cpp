#include "collection/ui/frm_mnu_roma_cob.h"

#include "receivables/menus_financeiros.h"

namespace tarvo::collection {

TfrmMnuRomaCob::TfrmMnuRomaCob(QWidget *parent)
    : ModuleMenuWindow(QStringLiteral("TfrmMnuRomaCob"), Caption(), receivables::SistemaCobranca(),
                       receivables::TabelaMenuCobranca(), parent)
{
}

QString TfrmMnuRomaCob::Caption()
{
    return QStringLiteral(":: Cobrança ::");
}

} // namespace tarvo::collection
