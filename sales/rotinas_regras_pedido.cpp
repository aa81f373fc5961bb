#include "sales/rotinas_regras_pedido.h"

#include "sales/atendimento_cliente_pedido.h"
#include "sales/central_cliente.h"
#include "sales/comissao_item.h"
#include "sales/kits_pedido.h"
#include "sales/liberacao_desconto_lista.h"
#include "sales/pesquisa_historico_kit.h"
#include "sales/preco_item_pedido.h"

namespace tarvo::sales {

void registerRegrasPedidoRoutines()
{
    registerComissaoItemRoutines();
    registerKitsPedidoRoutines();
    registerCentralClienteRoutines();
    registerPrecoItemPedidoRoutines();
    registerAtendimentoClientePedidoRoutines();
    registerLiberacaoDescontoRoutines();
    registerPesquisaHistoricoKitRoutines();
}

} // namespace tarvo::sales
