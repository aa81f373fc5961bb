#include "sales/ui/dialogos_pedido.h"

// Stand-in bodies until the side dialogs land.

namespace tarvo::sales {

void ExibeDescontoTotalPedido(Tdm_venda &, QWidget *) {}
void ExibeParcelasPedido(Tdm_venda &, QWidget *) {}
void ExibeInfoAdcItensPed(Tdm_venda &, QWidget *) {}
void ExibeLoteValidadeItem(Tdm_venda &, QWidget *) {}

} // namespace tarvo::sales
