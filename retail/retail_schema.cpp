/*
 * Registers the embedded SQL text, decoded as UTF-8, as the schema named "retail".
 */
#include "retail/retail_schema.h"

#include "framework/db/schema.h"

namespace tarvo::embedded {
const char *retail_schema_sql();
}

namespace tarvo::retail {

void registerRetailSchema()
{
    db::registerSchema(QStringLiteral("retail"), QString::fromUtf8(embedded::retail_schema_sql()));
}

} // namespace tarvo::retail
