#include "commissions/commissions_schema.h"

#include "framework/db/schema.h"

namespace tarvo::embedded {
const char *commissions_schema_sql();
}

namespace tarvo::commissions {

void registerCommissionsSchema()
{
    db::registerSchema(QStringLiteral("commissions"),
                       QString::fromUtf8(embedded::commissions_schema_sql()));
}

} // namespace tarvo::commissions
