#include "sales/rotinas_regras_pedido.h"

#include "sales/comissao_item.h"
#include "sales/preco_item_pedido.h"

namespace tarvo::sales {

void registerRegrasPedidoRoutines()
{
    registerComissaoItemRoutines();
    registerPrecoItemPedidoRoutines();
}

} // namespace tarvo::sales
