#include "sales/ui/frm_pedido9.h"

namespace tarvo::sales {

using namespace Qt::StringLiterals;

Tfrm_pedido9::Tfrm_pedido9(Tdm_venda &dm, ListaPedidos &lista, QWidget *parent)
    : Tfrm_pedido4(dm, lista, parent)
{
    setObjectName(u"Tfrm_pedido9"_s);
}

} // namespace tarvo::sales
