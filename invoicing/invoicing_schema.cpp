#include "invoicing/invoicing_schema.h"

#include "framework/db/schema.h"

namespace tarvo::embedded {
const char *invoicing_schema_sql();
}

namespace tarvo::invoicing {

void registerInvoicingSchema()
{
    db::registerSchema(QStringLiteral("invoicing"),
                       QString::fromUtf8(embedded::invoicing_schema_sql()));
}

} // namespace tarvo::invoicing
