#include "receivables/ui/tf_receber.h"

#include "receivables/receivables_menu.h"

namespace tarvo::receivables {

TF_receber::TF_receber(QWidget *parent)
    : ModuleMenuWindow(QStringLiteral("TF_receber"), Caption(), SistemaContasReceber(),
                       TabelaMenuReceber(), parent)
{
}

QString TF_receber::Caption()
{
    return QStringLiteral(":: Contas a Receber ::");
}

} // namespace tarvo::receivables
