#include "taxbooks/inventory_account.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"

namespace tarvo::taxbooks {

QList<ContaInventario> ContasInventario(db::Database &db, int empresa)
{
    QList<ContaInventario> contas;
    QSqlQuery q = db.exec(QStringLiteral("SELECT COD_CONTA_EFD, DESCRICAO FROM TS_CONTARESULTADO"
                                         " WHERE COD_EMP = ? AND EFD = 'S'"
                                         " AND COALESCE(COD_CONTA_EFD, '') <> ''"
                                         " ORDER BY COD_CONTA_EFD"),
                          {empresa});
    while (q.next())
        contas.append({q.value(0).toString(), q.value(1).toString()});
    return contas;
}

int CopiaContaInventario(db::Database &db, int empresa, const QString &conta)
{
    if (conta.trimmed().isEmpty())
        throw Error(QStringLiteral("Selecione a conta contábil de inventário."));
    db::Transaction tx(db);
    const int n = db.write(QStringLiteral("UPDATE CE_PRODUTOS SET COD_CTCONT_INVENTARIO = ?"
                                          " WHERE COD_EMP = ?"
                                          " AND COALESCE(COD_CTCONT_INVENTARIO, '') = ''"
                                          " AND COALESCE(TRIM(TIPO_ITEM), '') NOT IN"
                                          " ('7', '8', '9', '07', '08', '09')"),
                           {conta, empresa});
    tx.commit();
    return n;
}

} // namespace tarvo::taxbooks
