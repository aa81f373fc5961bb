/*
 * Passes the embedded SQL text, read as UTF-8, to the schema registry under "reports".
 */
#include "reports/reports_schema.h"

#include "framework/db/schema.h"

namespace tarvo::embedded {
const char *reports_schema_sql();
}

namespace tarvo::reports {

void registerReportsSchema()
{
    db::registerSchema(QStringLiteral("reports"), QString::fromUtf8(embedded::reports_schema_sql()));
}

} // namespace tarvo::reports
