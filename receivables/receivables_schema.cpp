#include "receivables/receivables_schema.h"

#include "framework/db/schema.h"

namespace tarvo::embedded {
const char *receivables_schema_sql();
}

namespace tarvo::receivables {

void registerReceivablesSchema()
{
    db::registerSchema(QStringLiteral("receivables"),
                       QString::fromUtf8(embedded::receivables_schema_sql()));
}

} // namespace tarvo::receivables
