#include "invoicing/invoice_from_order.h"

#include "framework/core/errors.h"

namespace tarvo::invoicing {

int GeraNFPedidoVenda(db::Database &, const PedidoVendaNF &, QString &msgErro)
{
    msgErro = QStringLiteral("Rotina ainda não disponível");
    return 0;
}

int GravaLancamentoNF(db::Database &, RascunhoNf &, const GravacaoNF &)
{
    throw Error(QStringLiteral("Rotina ainda não disponível"));
}

} // namespace tarvo::invoicing
