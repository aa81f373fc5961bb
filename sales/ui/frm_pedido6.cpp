#include "sales/ui/frm_pedido6.h"

namespace tarvo::sales {

using namespace Qt::StringLiterals;

Tfrm_pedido6::Tfrm_pedido6(Tdm_venda &dm, ListaPedidos &lista, QWidget *parent)
    : Tfrm_pedido2(dm, lista, parent)
{
    setObjectName(u"Tfrm_pedido6"_s);
    setWindowTitle(u" :: Orçamento :: "_s);
}

} // namespace tarvo::sales
