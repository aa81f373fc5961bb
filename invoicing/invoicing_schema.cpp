#include "invoicing/invoicing_schema.h"

#include "framework/db/schema.h"
#include "invoicing/emissao_automatica.h"
#include "invoicing/tdm_nf.h"

namespace tarvo::embedded {
const char *invoicing_schema_sql();
}

namespace tarvo::invoicing {

void registerInvoicingSchema()
{
    db::registerSchema(QStringLiteral("invoicing"),
                       QString::fromUtf8(embedded::invoicing_schema_sql()));
    // The catalogue first: it leaves alone the routines that have a body, and these replace its
    // stand-ins.
    registerNfRoutines();
    registerEmissaoAutomaticaRoutines();
}

} // namespace tarvo::invoicing
