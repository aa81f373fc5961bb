#include "receivables/receivables_schema.h"

#include "framework/db/schema.h"
#include "receivables/titulo_pedido.h"
#include "receivables/baixa_lote_romaneio.h"
#include "receivables/tdm_crp.h"

namespace tarvo::embedded {
const char *receivables_schema_sql();
}

namespace tarvo::receivables {

void registerReceivablesSchema()
{
    db::registerSchema(QStringLiteral("receivables"),
                       QString::fromUtf8(embedded::receivables_schema_sql()));
    registerTituloPedidoRoutines();
    registerBaixaLoteRomaneioRoutines();
    registerCrpRoutines();
}

} // namespace tarvo::receivables
