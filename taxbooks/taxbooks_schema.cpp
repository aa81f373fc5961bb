#include "taxbooks/taxbooks_schema.h"

#include "framework/db/schema.h"

namespace tarvo::embedded {
const char *taxbooks_schema_sql();
}

namespace tarvo::taxbooks {

void registerTaxbooksSchema()
{
    db::registerSchema(QStringLiteral("taxbooks"),
                       QString::fromUtf8(embedded::taxbooks_schema_sql()));
}

} // namespace tarvo::taxbooks
