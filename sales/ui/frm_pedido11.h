#pragma once

// Variant 3 with the handheld terms, the fixed discount, the bonus and the services.

#include "sales/ui/variantes_pedido.h"

namespace tarvo::sales {

class Tfrm_Pedido11 : public Tfrm_pedido3 {
    Q_OBJECT
public:
    Tfrm_Pedido11(Tdm_venda &dm, ListaPedidos &lista, QWidget *parent = nullptr);
};

} // namespace tarvo::sales
