#include "stock/stock_schema.h"

#include "framework/db/schema.h"
#include "stock/product_helpers.h"
#include "stock/stock_balance_routines.h"
#include "stock/stock_routines.h"

namespace tarvo::embedded {
const char *stock_schema_sql();
}

namespace tarvo::stock {

void registerStockSchema()
{
    db::registerSchema(QStringLiteral("stock"), QString::fromUtf8(embedded::stock_schema_sql()));
    registerProductFunctions();
    registerStockRoutines();
    registerStockBalanceRoutines();
}

} // namespace tarvo::stock
