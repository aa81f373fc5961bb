#include "invoicing/numeracao_pedido_venda.h"

#include "framework/core/errors.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"

namespace tarvo::invoicing {

int ProximoNumeroPedidoVenda(db::Database &db, int company)
{
    if (company <= 0)
        throw Error(QStringLiteral("Informe a empresa."));
    // Orders written before the counter existed (or by another path) stay below it.
    const qint64 largest =
        db.scalar(QStringLiteral("SELECT MAX(COD_PED) FROM PV_PEDIDO WHERE COD_EMP = ?"), {company})
            .toLongLong();
    return int(db::nextCounterValue(db, QStringLiteral("SP_ERP_GETPROXNUMPEDVENDA"),
                                    QString::number(company), largest));
}

SP_ERP_GETPROXNUMPEDVENDA_Result SP_ERP_GETPROXNUMPEDVENDA(db::Database &db, int PEMPCOD)
{
    return {.PPEDNUM = ProximoNumeroPedidoVenda(db, PEMPCOD)};
}

} // namespace tarvo::invoicing
