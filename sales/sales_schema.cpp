#include "sales/sales_schema.h"

#include "sales/pedido_suprimento_consorcio.h"

#include "framework/db/schema.h"
#include "sales/finalizacao_pedido.h"
#include "sales/separacao_automatizada.h"
#include "sales/validacao_credito.h"
#include "sales/consultas_impressao_pedido.h"
#include "sales/impressao_pedido_relatorio.h"
#include "sales/central_faturamento_estoque.h"
#include "sales/central_faturamento_desbloqueio.h"
#include "sales/transferencia_filial_registros.h"

namespace tarvo::embedded {
const char *sales_schema_sql();
}

namespace tarvo::sales {

void registerSalesSchema()
{
    db::registerSchema(QStringLiteral("sales"), QString::fromUtf8(embedded::sales_schema_sql()));
    registerValidacaoCreditoRoutines();
}

} // namespace tarvo::sales
