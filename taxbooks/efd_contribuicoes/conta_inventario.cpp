#include "taxbooks/efd_contribuicoes/conta_inventario.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"

namespace tarvo::taxbooks::efd_contribuicoes {

QList<ContaInventario> ContasInventario(db::Database &db, int empresa)
{
    QList<ContaInventario> contas;
    // the current company's chart, not every company's
    QSqlQuery q = db.exec(QStringLiteral("SELECT COD_CONTA_EFD, COD_REDUZIDO, APELIDO, DESCRICAO"
                                         " FROM TS_CONTARESULTADO WHERE COD_EMP = ? AND EFD = 'S'"
                                         " AND COALESCE(COD_CONTA_EFD, '') <> ''"
                                         " ORDER BY COD_CONTA_EFD"),
                          {empresa});
    while (q.next()) {
        const QString apelido = q.value(2).toString().trimmed();
        contas.append({q.value(0).toString().trimmed(), q.value(1).toInt(),
                       apelido.isEmpty() ? q.value(3).toString().trimmed() : apelido});
    }
    return contas;
}

QString mensagemSemContaInventario()
{
    return QStringLiteral("Selecione a conta contábil");
}

int CopiaContaInventario(db::Database &db, int empresa, const QString &conta)
{
    if (conta.trimmed().isEmpty())
        throw Error(mensagemSemContaInventario());
    db::Transaction tx(db);
    // TIPO_ITEM is kept as "7" or, as SPED writes it, "07"
    const int n = db.write(QStringLiteral("UPDATE CE_PRODUTOS SET COD_CTCONT_INVENTARIO = ?"
                                          " WHERE COD_EMP = ?"
                                          " AND COALESCE(COD_CTCONT_INVENTARIO, '') = ''"
                                          " AND COALESCE(TRIM(TIPO_ITEM), '') NOT IN"
                                          " ('7', '8', '9', '07', '08', '09')"),
                           {conta.trimmed(), empresa});
    tx.commit();
    return n;
}

} // namespace tarvo::taxbooks::efd_contribuicoes
