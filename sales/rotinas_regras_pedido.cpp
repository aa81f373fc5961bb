#include "sales/rotinas_regras_pedido.h"

#include "sales/atendimento_cliente_pedido.h"
#include "sales/atendimento_cliente_lista.h"
#include "sales/central_cliente.h"
#include "sales/comissao_item.h"
#include "sales/dashboards_cliente.h"
#include "sales/kits_pedido.h"
#include "sales/liberacao_desconto_lista.h"
#include "sales/pesquisa_historico_kit.h"
#include "sales/pesquisa_kit.h"
#include "sales/preco_item_pedido.h"
#include "sales/rascunho_afv.h"

namespace tarvo::sales {

void registerRegrasPedidoRoutines()
{
    registerComissaoItemRoutines();
    registerKitsPedidoRoutines();
    registerCentralClienteRoutines();
    registerPrecoItemPedidoRoutines();
    registerAtendimentoClientePedidoRoutines();
    registerAtendimentoClienteListaRoutines();
    registerDashboardsClienteRoutines();
    registerRascunhoAfvRoutines();
    registerLiberacaoDescontoRoutines();
    registerPesquisaHistoricoKitRoutines();
    registerPesquisaKitRoutines();
}

} // namespace tarvo::sales
