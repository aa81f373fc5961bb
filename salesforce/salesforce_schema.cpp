#include "salesforce/salesforce_schema.h"

#include "framework/db/schema.h"

namespace tarvo::embedded {
const char *salesforce_schema_sql();
}

namespace tarvo::salesforce {

void registerSalesforceSchema()
{
    db::registerSchema(QStringLiteral("salesforce"),
                       QString::fromUtf8(embedded::salesforce_schema_sql()));
}

} // namespace tarvo::salesforce
