/*
 * Hands the embedded SQL text, decoded as UTF-8, to registerSchema under the name "framework".
 */
#include "framework/db/framework_schema.h"

#include "framework/db/schema.h"

namespace tarvo::embedded {
const char *framework_schema_sql();
}

namespace tarvo::db {

void registerFrameworkSchema()
{
    registerSchema(QStringLiteral("framework"), QString::fromUtf8(embedded::framework_schema_sql()));
}

} // namespace tarvo::db
