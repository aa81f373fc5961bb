/*
 * Hands out the next code for purchase orders, buyers, authorisers and requisitions. The public
 * functions only choose the column and table; one shared helper refuses to work outside a
 * transaction and then asks ProximoCodigo for the number. Callers therefore open the transaction
 * first and write the row before committing it.
 */
#include "purchasing/numeracao_compras.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"

namespace tarvo::purchasing {

namespace {

int proximo(db::Database &db, const QString &column, const QString &table)
{
    // A number taken outside the writing transaction could be handed out and then not written.
    if (!db.inTransaction())
        throw Error(QStringLiteral("O número de %1 só pode ser reservado dentro da transação "
                                   "que grava o registro.")
                        .arg(table));
    // Reached only with a transaction open, the one that must also write the row.
    return app::ProximoCodigo(db, column, table);
}

} // namespace

int ProximoCodigoPedidoCompra(db::Database &db)
{
    return proximo(db, QStringLiteral("COD_PED"), QStringLiteral("CC_PEDIDO"));
}

int ProximoCodigoComprador(db::Database &db)
{
    return proximo(db, QStringLiteral("COD_COMPRADOR"), QStringLiteral("CC_COMPRADOR"));
}

int ProximoCodigoAutorizador(db::Database &db)
{
    return proximo(db, QStringLiteral("COD_AUTORIZ"), QStringLiteral("CC_AUTORIZADOR"));
}

} // namespace tarvo::purchasing

namespace tarvo::purchasing {

int ProximoCodigoRequisicao(db::Database &db)
{
    return proximo(db, QStringLiteral("COD_REQ"), QStringLiteral("CC_REQUISICAO"));
}

} // namespace tarvo::purchasing
