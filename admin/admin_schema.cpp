#include "admin/admin_schema.h"

#include "framework/db/schema.h"

namespace tarvo::embedded {
const char *admin_schema_sql();
}

namespace tarvo::admin {

void registerAdminSchema()
{
    db::registerSchema(QStringLiteral("admin"), QString::fromUtf8(embedded::admin_schema_sql()));
}

} // namespace tarvo::admin
