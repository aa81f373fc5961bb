#include "treasury/treasury_schema.h"

#include "framework/db/schema.h"

namespace tarvo::embedded {
const char *treasury_schema_sql();
const char *interface_caixa_schema_sql();
}

namespace tarvo::treasury {

void registerTreasurySchema()
{
    db::registerSchema(QStringLiteral("treasury"), QString::fromUtf8(embedded::treasury_schema_sql()));
}

void registerInterfaceCaixaSchema()
{
    db::registerSchema(QStringLiteral("treasury_interface"),
                       QString::fromUtf8(embedded::interface_caixa_schema_sql()));
}

} // namespace tarvo::treasury
