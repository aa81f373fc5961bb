#include "admin/admin_schema.h"

#include "framework/app/audit_log.h"
#include "framework/db/schema.h"

namespace tarvo::embedded {
const char *admin_schema_sql();
}

namespace tarvo::admin {

void registerAdminSchema()
{
    db::registerSchema(QStringLiteral("admin"), QString::fromUtf8(embedded::admin_schema_sql()));
    // The update server's sealed settings stay out of audit images.
    for (const char *coluna : {"FTP", "FTP_USUARIO", "FTP_SENHA", "FTP_PASTA"})
        app::marcaColunaSecreta(QString::fromLatin1(coluna));
}

} // namespace tarvo::admin
