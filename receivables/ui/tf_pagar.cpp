/*
 * Payables menu window: it gives ModuleMenuWindow its caption, system and menu table, and sends
 * the payment-forms row to abreFormasPgto with receber false, other rows to the base class.
 */
#include "receivables/ui/tf_pagar.h"

#include "receivables/menus_financeiros.h"
#include "receivables/ui/tf_receber.h"

namespace tarvo::receivables {

Tf_pagar::Tf_pagar(QWidget *parent)
    : ModuleMenuWindow(QStringLiteral("Tf_pagar"), Caption(), SistemaContasPagar(),
                       TabelaMenuPagar(), parent)
{
}

QString Tf_pagar::Caption()
{
    return QStringLiteral(":: Contas a Pagar ::");
}

void Tf_pagar::abre(const app::LinhaMenuModulo &linha)
{
    if (!abreFormasPgto(linha, false))
        ModuleMenuWindow::abre(linha);
}

} // namespace tarvo::receivables
