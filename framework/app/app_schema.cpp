/*
 * Hands the embedded SQL text, decoded as UTF-8, to the schema registry under the name
 * "framework.app".
 */
#include "framework/app/app_schema.h"

#include "framework/db/schema.h"

namespace tarvo::embedded {
const char *framework_app_schema_sql();
}

namespace tarvo::app {

void registerAppSchema()
{
    db::registerSchema(QStringLiteral("framework.app"),
                       QString::fromUtf8(embedded::framework_app_schema_sql()));
}

} // namespace tarvo::app
