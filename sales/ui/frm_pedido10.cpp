#include "sales/ui/frm_pedido10.h"

namespace tarvo::sales {

using namespace Qt::StringLiterals;

Tfrm_pedido10::Tfrm_pedido10(Tdm_venda &dm, ListaPedidos &lista, QWidget *parent)
    : Tfrm_pedido4(dm, lista, parent)
{
    setObjectName(u"Tfrm_pedido10"_s);
}

} // namespace tarvo::sales
