/*
 * Looks up a sales order number by an invoice's access key with one joined query, turning a
 * database failure into a message on screen instead of an exception.
 */
#include "nfe/retorna_pedido_pela_chave_nfe.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"

namespace tarvo::nfe {

int RetornaPedidoPelaChaveNFe(db::Database &db, const QString &chave)
{
    try {
        const QVariant pedido = db.scalar(
            QStringLiteral("SELECT P.COD_PED FROM NF_PEDIDO P "
                           "JOIN NF_LANC L ON L.COD_EMP = P.COD_EMP AND L.COD_DIV = P.COD_DIV "
                           "AND L.COD_LANC = P.COD_LANC "
                           "WHERE L.NFE_CHAVEACESSO = ? ORDER BY P.COD_PED LIMIT 1"),
            {chave});
        // Order numbers and "nothing found" share the return value, and the failure path below
        // gives 0 too, so a caller cannot tell an unknown key from a failed query by the result
        // alone.
        return pedido.isNull() ? 0 : pedido.toInt();
    } catch (const std::exception &e) {
        MensagemSistema(QStringLiteral("Ocorreu um erro ao Consultar o Código do Pedido pela Chave "
                                       "de Acesso!\rMsg.Original: ") +
                            errorMessage(e),
                        QStringLiteral("E"));
        return 0;
    }
}

} // namespace tarvo::nfe
