#include "shell/ui/tf_nf.h"

#include "shell/invoice_menu.h"

namespace tarvo::shell {

TF_nf::TF_nf(QWidget *parent)
    : ModuleMenuWindow(QStringLiteral("TF_nf"), Caption(), SistemaNotaFiscal(),
                       TabelaMenuNotaFiscal(), parent)
{
}

QString TF_nf::Caption()
{
    return QStringLiteral(":: Notas Fiscais ::");
}

} // namespace tarvo::shell
