#include "commercial/commercial_schema.h"

#include "commercial/impressao_pedido_21.h"
#include "commercial/impressao_pedido_15.h"
#include "commercial/impressao_pedido_19.h"
#include "framework/db/schema.h"

namespace tarvo::embedded {
const char *commercial_schema_sql();
}

namespace tarvo::commercial {

void registerCommercialSchema()
{
    db::registerSchema(QStringLiteral("commercial"),
                       QString::fromUtf8(embedded::commercial_schema_sql()));
    registerImpressaoPedido21();
    registerImpressaoPedido15();
    registerImpressaoPedido19();
}

} // namespace tarvo::commercial
