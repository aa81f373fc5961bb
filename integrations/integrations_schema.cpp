#include "integrations/integrations_schema.h"

#include "framework/app/audit_log.h"
#include "framework/db/schema.h"

namespace tarvo::embedded {
const char *integrations_schema_sql();
}

namespace tarvo::integrations {

void registerIntegrationsSchema()
{
    db::registerSchema(QStringLiteral("integrations"),
                       QString::fromUtf8(embedded::integrations_schema_sql()));
    // The JDE FTP password stays out of audit images.
    app::marcaColunaSecreta(QStringLiteral("FTP_SENHA"));
}

} // namespace tarvo::integrations
