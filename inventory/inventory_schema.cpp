/*
 * Hands the SQL text embedded in the program, read as UTF-8, to the schema registry as
 * "inventory".
 */
#include "inventory/inventory_schema.h"

#include "framework/db/schema.h"

namespace tarvo::embedded {
const char *inventory_schema_sql();
}

namespace tarvo::inventory {

void registerInventorySchema()
{
    db::registerSchema(QStringLiteral("inventory"),
                       QString::fromUtf8(embedded::inventory_schema_sql()));
}

} // namespace tarvo::inventory
