#include "payables/payables_schema.h"

#include "framework/db/schema.h"

namespace tarvo::embedded {
const char *payables_schema_sql();
}

namespace tarvo::payables {

void registerPayablesSchema()
{
    db::registerSchema(QStringLiteral("payables"),
                       QString::fromUtf8(embedded::payables_schema_sql()));
}

} // namespace tarvo::payables
