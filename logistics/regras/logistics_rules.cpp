#include "logistics/regras/logistics_rules.h"

#include "logistics/regras/acompanhamento_veiculo.h"
#include "logistics/regras/lotes_entrega.h"

namespace tarvo::logistics {

void registerLogisticsRulesRoutines()
{
    registerAcompanhamentoVeiculoRoutines();
    registerLotesEntregaRoutines();
}

} // namespace tarvo::logistics
