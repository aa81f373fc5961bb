#include "logistics/logistics_schema.h"

#include "framework/db/schema.h"
#include "logistics/impressao_etiquetas.h"

namespace tarvo::embedded {
const char *logistics_schema_sql();
}

namespace tarvo::logistics {

void registerLogisticsSchema()
{
    db::registerSchema(QStringLiteral("logistics"),
                       QString::fromUtf8(embedded::logistics_schema_sql()));
    registerImpressaoEtiquetasFunctions();
}

} // namespace tarvo::logistics
