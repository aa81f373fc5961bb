#include "invoicing/tributos_pedido.h"

#include "framework/core/errors.h"

namespace tarvo::invoicing {

int RetornaTratamentoFiscalVenda(db::Database &, int, int, int, int, const QString &, QString &)
{
    throw Error(QStringLiteral("Tratamento fiscal da venda ainda não disponível."));
}

bool GravaInfoFiscalItemPedido(db::Database &, int, int, int, const QString &, int, int, int, int,
                               const QString &, int, QString &mensagem)
{
    mensagem = QStringLiteral("Cálculo dos tributos do item do pedido ainda não disponível.");
    return false;
}

} // namespace tarvo::invoicing
