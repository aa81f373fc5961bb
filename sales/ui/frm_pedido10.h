#pragma once

// Variant 4 with the medicine batches of each item and the maximum consumer price.

#include "sales/ui/variantes_pedido.h"

namespace tarvo::sales {

class Tfrm_pedido10 : public Tfrm_pedido4 {
    Q_OBJECT
public:
    Tfrm_pedido10(Tdm_venda &dm, ListaPedidos &lista, QWidget *parent = nullptr);
};

} // namespace tarvo::sales
