#include "payables/despesa_pedido.h"

#include "framework/core/errors.h"

namespace tarvo::payables {

void GeraDespesaDescontoOrcamento(db::Database &, db::Dataset &, db::Dataset &)
{
    throw Error(QStringLiteral("Despesa de desconto do pedido ainda não disponível."));
}

void registerDespesaPedidoRoutines() {}

} // namespace tarvo::payables
