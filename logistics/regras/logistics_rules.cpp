#include "logistics/regras/logistics_rules.h"

#include "logistics/regras/acompanhamento_veiculo.h"
#include "logistics/regras/averbacao_carga.h"
#include "logistics/regras/fila_mdfe.h"
#include "logistics/regras/lotes_entrega.h"

namespace tarvo::logistics {

void registerLogisticsRulesRoutines()
{
    registerAcompanhamentoVeiculoRoutines();
    registerFilaMDFeRoutines();
    registerAverbacaoRoutines();
    registerLotesEntregaRoutines();
}

} // namespace tarvo::logistics
