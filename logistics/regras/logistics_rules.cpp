#include "logistics/regras/logistics_rules.h"

#include "logistics/regras/acompanhamento_veiculo.h"

namespace tarvo::logistics {

void registerLogisticsRulesRoutines()
{
    registerAcompanhamentoVeiculoRoutines();
}

} // namespace tarvo::logistics
