#pragma once

// Variant 4 with the boxes of weighed products: each box's weight keyed per volume.

#include "sales/ui/variantes_pedido.h"

namespace tarvo::sales {

class Tfrm_pedido9 : public Tfrm_pedido4 {
    Q_OBJECT
public:
    Tfrm_pedido9(Tdm_venda &dm, ListaPedidos &lista, QWidget *parent = nullptr);
};

} // namespace tarvo::sales
