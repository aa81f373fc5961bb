#include "payables/payables_schema.h"

#include "framework/db/schema.h"
#include "payables/despesa_pedido.h"
#include "payables/payables_routines.h"
#include "payables/titulo_juros_desconto.h"

namespace tarvo::embedded {
const char *payables_schema_sql();
}

namespace tarvo::payables {

void registerPayablesSchema()
{
    db::registerSchema(QStringLiteral("payables"),
                       QString::fromUtf8(embedded::payables_schema_sql()));
    registerPayablesRoutines();
    registerDespesaPedidoRoutines();
    registerTituloJurosDescontoRoutines();
}

} // namespace tarvo::payables
