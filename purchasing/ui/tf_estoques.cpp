#include "purchasing/ui/tf_estoques.h"

#include "purchasing/module_menus.h"

namespace tarvo::purchasing {

TF_estoques::TF_estoques(QWidget *parent)
    : ModuleMenuWindow(QStringLiteral("TF_estoques"), Caption(), SistemaEstoques(),
                       TabelaMenuEstoques(), parent)
{
}

QString TF_estoques::recusa(db::Database &db, const app::LinhaMenuModulo &linha)
{
    return RecusaEmpenho(db, linha.especial);
}

QString TF_estoques::Caption()
{
    return QStringLiteral(":: Estoques ::");
}

} // namespace tarvo::purchasing
