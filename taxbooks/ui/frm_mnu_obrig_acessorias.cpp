#include "taxbooks/ui/frm_mnu_obrig_acessorias.h"

#include "taxbooks/obligations_menu.h"

namespace tarvo::taxbooks {

TfrmMnuObrigAcessorias::TfrmMnuObrigAcessorias(QWidget *parent)
    : ModuleMenuWindow(QStringLiteral("TfrmMnuObrigAcessorias"), Caption(),
                       SistemaObrigAcessorias(), TabelaMenuObrigAcessorias(), parent)
{
}

QString TfrmMnuObrigAcessorias::Caption()
{
    return QStringLiteral(":: Obrig Acessórias ::");
}

} // namespace tarvo::taxbooks
