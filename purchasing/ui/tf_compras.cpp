#include "purchasing/ui/tf_compras.h"

#include "purchasing/module_menus.h"

namespace tarvo::purchasing {

Tf_compras::Tf_compras(QWidget *parent)
    : ModuleMenuWindow(QStringLiteral("Tf_compras"), Caption(), SistemaCompras(),
                       TabelaMenuCompras(), parent)
{
}

QString Tf_compras::Caption()
{
    return QStringLiteral(":: Compras ::");
}

} // namespace tarvo::purchasing
