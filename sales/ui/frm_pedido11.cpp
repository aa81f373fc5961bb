#include "sales/ui/frm_pedido11.h"

namespace tarvo::sales {

using namespace Qt::StringLiterals;

Tfrm_Pedido11::Tfrm_Pedido11(Tdm_venda &dm, ListaPedidos &lista, QWidget *parent)
    : Tfrm_pedido3(dm, lista, parent)
{
    setObjectName(u"Tfrm_Pedido11"_s);
}

} // namespace tarvo::sales
