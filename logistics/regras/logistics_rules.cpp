#include "logistics/regras/logistics_rules.h"

#include "logistics/regras/acompanhamento_veiculo.h"
#include "logistics/regras/averbacao_carga.h"
#include "logistics/regras/fila_mdfe.h"
#include "logistics/regras/lotes_entrega.h"
#include "logistics/regras/mercadorias_carregamento.h"
#include "logistics/regras/mercadorias_carregamento_rotinas.h"
#include "logistics/regras/analises_logistica.h"
#include "logistics/regras/analise_logistica_dados.h"
#include "logistics/regras/entregas_motorista.h"
#include "logistics/regras/historico_romaneio.h"
#include "logistics/regras/impressao_damdfe.h"
#include "logistics/regras/integracao_store_wms.h"
#include "logistics/regras/ocorrencias_logisticas.h"
#include "logistics/regras/pedidos_sem_romaneio.h"
#include "logistics/regras/produtos_clientes_romaneio.h"
// The outside partners: route planners.
#include "logistics/regras/planejadores_rota.h"
#include "logistics/regras/rotinas_wms_via_express.h"

namespace tarvo::logistics {

void registerLogisticsRulesRoutines()
{
    // The outside partners: route planners.
    // The WMS Via Express exchange: its six lists and four logs.
    // The Store WMS exchange: its eight lists and the confirmation import.
    // The goods-for-loading listings and their band layouts.
}

} // namespace tarvo::logistics
