#include "logistics/logistics_schema.h"

#include "framework/db/schema.h"
#include "logistics/boletos_romaneio.h"
#include "logistics/impressao_etiquetas.h"
#include "logistics/itens_romaneio.h"
#include "logistics/mapa_recebimento.h"
#include "logistics/pesos_pedido.h"
#include "logistics/registro_entrega.h"
#include "logistics/rotinas_romaneio.h"

namespace tarvo::embedded {
const char *logistics_schema_sql();
}

namespace tarvo::logistics {

void registerLogisticsSchema()
{
    db::registerSchema(QStringLiteral("logistics"),
                       QString::fromUtf8(embedded::logistics_schema_sql()));
    registerPesosPedidoRoutines();
    registerItensRomaneioRoutines();
    registerRotinasRomaneio();
    registerMapaRecebimentoRoutines();
    registerRegistroEntregaRoutines();
    registerBoletosRomaneioRoutines();
    registerImpressaoEtiquetasRoutines();
}

} // namespace tarvo::logistics
