#include "taxbooks/taxbooks_schema.h"

#include "framework/db/schema.h"
#include "taxbooks/integracao_contabil/fontes_integracao.h"
#include "taxbooks/registro_1601.h"

namespace tarvo::embedded {
const char *taxbooks_schema_sql();
}

namespace tarvo::taxbooks {

void registerTaxbooksSchema()
{
    db::registerSchema(QStringLiteral("taxbooks"),
                       QString::fromUtf8(embedded::taxbooks_schema_sql()));
    registerRegistro1601Routines();
    registerIntegracaoContabilRoutines();
}

} // namespace tarvo::taxbooks
