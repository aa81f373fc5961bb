#pragma once

// The quotation window: the customer's product trees keyed as one item each and exploded
// into their products.

#include "sales/ui/variantes_pedido.h"

namespace tarvo::sales {

class Tfrm_pedido6 : public Tfrm_pedido2 {
    Q_OBJECT
public:
    Tfrm_pedido6(Tdm_venda &dm, ListaPedidos &lista, QWidget *parent = nullptr);
};

} // namespace tarvo::sales
