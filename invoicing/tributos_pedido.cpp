#include "invoicing/tributos_pedido.h"

#include "framework/db/database.h"

namespace tarvo::invoicing {

bool GravaInfoFiscalItemPedido(db::Database &, int, int, int, const QString &, int, int, int, int,
                               const QString &, int, QString &mensagem)
{
    // The tax calculation of an order item belongs to the tax area, not written yet: failing
    // here makes a finalisation that must rewrite taxes roll back instead of saving none.
    mensagem = QStringLiteral("Cálculo dos tributos do item do pedido ainda não disponível.");
    return false;
}

} // namespace tarvo::invoicing
