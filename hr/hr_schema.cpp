/*
 * Hands the embedded SQL text of the personnel tables to the schema registry.
 */
#include "hr/hr_schema.h"

#include "framework/db/schema.h"

namespace tarvo::embedded {
const char *hr_schema_sql();
}

namespace tarvo::hr {

void registerHrSchema()
{
    db::registerSchema(QStringLiteral("hr"), QString::fromUtf8(embedded::hr_schema_sql()));
}

} // namespace tarvo::hr
