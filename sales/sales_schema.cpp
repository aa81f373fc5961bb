#include "sales/sales_schema.h"

#include "sales/pedido_suprimento_consorcio.h"

#include "framework/db/schema.h"
#include "sales/acesso_modulo_pda.h"
#include "sales/arvore_produtos_pedido.h"
#include "sales/finalizacao_pedido.h"
#include "sales/gravacao_pedido.h"
#include "sales/pedido_auditoria.h"
#include "sales/pedido_pdv.h"
#include "sales/regras_pedido.h"
#include "sales/rotinas_regras_pedido.h"
#include "sales/separacao_automatizada.h"
#include "sales/validacao_credito.h"
#include "sales/etiquetas_miudezas_volumes.h"
#include "sales/consultas_impressao_pedido.h"
#include "sales/impressao_pedido_relatorio.h"
#include "sales/central_faturamento_estoque.h"
#include "sales/central_faturamento_desbloqueio.h"
#include "sales/central_faturamento_pesquisa.h"
#include "sales/transferencia_filial_registros.h"

namespace tarvo::embedded {
const char *sales_schema_sql();
}

namespace tarvo::sales {

void registerSalesSchema()
{
    db::registerSchema(QStringLiteral("sales"), QString::fromUtf8(embedded::sales_schema_sql()));
    registerPedidoVendaRoutines();
    registerRegrasPedidoRoutines();
    registerPedidoAuditoriaRoutines();
    registerPedidoPdvRoutines();
    registerGravacaoPedidoRoutines();
    registerValidacaoCreditoRoutines();
    registerAcessoModuloPdaRoutines();
    registerArvoreProdutosPedidoRoutines();
    registerEtiquetasMiudezasVolumesRoutines();
    registerCentralFaturamentoRoutines();
}

} // namespace tarvo::sales
