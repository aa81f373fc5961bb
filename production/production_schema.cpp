/*
 * Hands the production module's embedded SQL, read as UTF-8, to the schema registry under the name
 * "production".
 */
#include "production/production_schema.h"

#include "framework/db/schema.h"

#include <QString>

namespace tarvo::embedded {
const char *production_schema_sql();
}

namespace tarvo::production {

void registerProductionSchema()
{
    db::registerSchema(QStringLiteral("production"),
                       QString::fromUtf8(embedded::production_schema_sql()));
}

} // namespace tarvo::production
