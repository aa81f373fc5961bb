#include "pricing/pricing_schema.h"

#include "framework/db/schema.h"

namespace tarvo::embedded {
const char *pricing_schema_sql();
}

namespace tarvo::pricing {

void registerPricingSchema()
{
    db::registerSchema(QStringLiteral("pricing"),
                       QString::fromUtf8(embedded::pricing_schema_sql()));
}

} // namespace tarvo::pricing
