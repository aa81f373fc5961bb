#include "receivables/titulo_pedido.h"

#include "framework/core/errors.h"

namespace tarvo::receivables {

QDate RetornaVencimento(db::Database &, const QDate &, int, int, int, int, int)
{
    throw Error(QStringLiteral("Cálculo de vencimento ainda não disponível."));
}

void GeraTituloReceberPedido(Tdm_crp &, db::Dataset &, db::Dataset &, db::Dataset &,
                             const QString &, int, db::Dataset *)
{
    throw Error(QStringLiteral("Título a receber do pedido ainda não disponível."));
}

} // namespace tarvo::receivables
