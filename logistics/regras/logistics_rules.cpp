#include "logistics/regras/logistics_rules.h"

#include "logistics/regras/acompanhamento_veiculo.h"
#include "logistics/regras/historico_romaneio.h"

namespace tarvo::logistics {

void registerLogisticsRulesRoutines()
{
    registerAcompanhamentoVeiculoRoutines();
    registerHistoricoRomaneioRoutines();
}

} // namespace tarvo::logistics
