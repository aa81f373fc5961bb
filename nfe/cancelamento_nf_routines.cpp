#include "nfe/cancelamento_nf_routines.h"

#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "invoicing/nota_por_numero.h"

#include <QSqlQuery>

namespace tarvo::nfe {

SP_ERP_CancelNF_Result SP_ERP_CancelNF(db::Database &db, const SP_ERP_CancelNF_Args &args)
{
    db::Transaction tx(db);
    const QVariantList chave{args.pCOD_EMP, args.pCOD_FIL, args.pNF, args.pSERIE.trimmed()};
    const QString porNumero = invoicing::CondicaoNotaPorNumero(db, args.pNF, true);
    db.exec(QStringLiteral("UPDATE NF_LANC SET FLAG = 'C', USER_CANC = ?, DT_CANC = ?,"
                           " HR_CANC = ? WHERE ") +
                porNumero,
            QVariantList{args.PUSER_CANC.left(30), args.DT_CANC, args.HR_CANC.left(5)} + chave);
    SP_ERP_CancelNF_Result result;
    result.rCOD_LANC =
        db.scalar(QStringLiteral("SELECT COD_LANC FROM NF_LANC WHERE ") + porNumero, chave).toInt();
    tx.commit();
    return result;
}

db::RowSet SP_ERP_CONSNFPEDIDOCANCEL(db::Database &db, int PCOD_EMP, int PCOD_LANC, int PCOD_DIV)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT COD_PED FROM NF_PEDIDO WHERE COD_EMP = ? AND"
                                         " COD_DIV = ? AND COD_LANC = ? ORDER BY COD_PED"),
                          {PCOD_EMP, PCOD_DIV, PCOD_LANC});
    return db::RowSet::fromQuery(q);
}

void SP_ERP_ESTORNO_NFE_DENEGADA(db::Database &db, const SP_ERP_ESTORNO_NFE_DENEGADA_Args &args)
{
    db::Transaction tx(db);
    db.exec(QStringLiteral("UPDATE NF_LANC SET DENEGADA_ESTORNO = 'S', DENEGADA_USUARIO = ?,"
                           " DENEGADA_DATA = ? WHERE ") +
                invoicing::CondicaoNotaPorChave(db),
            {args.PUSUARIO.left(30), args.PDATA, args.PCOD_EMP, args.PCOD_DIV, args.PCOD_LANC});
    tx.commit();
}

} // namespace tarvo::nfe
