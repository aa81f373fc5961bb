#include "receipt/receipt_schema.h"

#include "framework/db/schema.h"
#include "receipt/rascunho_routines.h"

namespace tarvo::embedded {
const char *receipt_schema_sql();
}

namespace tarvo::receipt {

void registerReceiptSchema()
{
    db::registerSchema(QStringLiteral("receipt"),
                       QString::fromUtf8(embedded::receipt_schema_sql()));
}

} // namespace tarvo::receipt
