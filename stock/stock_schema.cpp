#include "stock/stock_schema.h"

#include "framework/db/schema.h"
#include "stock/product_helpers.h"

namespace tarvo::embedded {
const char *stock_schema_sql();
}

namespace tarvo::stock {

void registerStockSchema()
{
    db::registerSchema(QStringLiteral("stock"), QString::fromUtf8(embedded::stock_schema_sql()));
    registerProductFunctions();
}

} // namespace tarvo::stock
