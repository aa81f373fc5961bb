#include "sales/rotinas_regras_pedido.h"

#include "sales/atendimento_cliente_pedido.h"
#include "sales/comissao_item.h"
#include "sales/dashboards_cliente.h"
#include "sales/preco_item_pedido.h"

namespace tarvo::sales {

void registerRegrasPedidoRoutines()
{
    registerComissaoItemRoutines();
    registerPrecoItemPedidoRoutines();
    registerAtendimentoClientePedidoRoutines();
    registerDashboardsClienteRoutines();
}

} // namespace tarvo::sales
