#include "taxbooks/ressarcimento_st_exclusoes.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"

namespace tarvo::taxbooks {

std::optional<QString> RecusaProdutoExcluido(db::Database &db, int empresa, int codProd,
                                             std::optional<int> codOriginal)
{
    if (codProd <= 0)
        return QStringLiteral("Produto deve ser selecionado!");
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM CE_PRODUTOS WHERE COD_EMP = ?"
                                 " AND COD_PROD = ?"),
                  {empresa, codProd})
            .toInt() == 0)
        return QStringLiteral("Produto não cadastrado!");
    if (codOriginal && *codOriginal == codProd)
        return std::nullopt;
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM NF_RESS_PRODUTOS_EXCLUIDOS"
                                 " WHERE COD_EMP = ? AND COD_PROD = ?"),
                  {empresa, codProd})
            .toInt() > 0)
        return QStringLiteral("Produto já cadastrado.");
    return std::nullopt;
}

void SalvaProdutoExcluido(db::Database &db, int empresa, int codProd,
                          std::optional<int> codOriginal)
{
    // The table's key refuses a second workstation saving the same product meanwhile.
    db::Transaction tx(db);
    if (const auto recusa = RecusaProdutoExcluido(db, empresa, codProd, codOriginal))
        throw Error(*recusa);
    if (codOriginal)
        db.write(QStringLiteral("UPDATE NF_RESS_PRODUTOS_EXCLUIDOS SET COD_PROD = ?"
                                " WHERE COD_EMP = ? AND COD_PROD = ?"),
                 {codProd, empresa, *codOriginal});
    else
        db.write(QStringLiteral("INSERT INTO NF_RESS_PRODUTOS_EXCLUIDOS (COD_EMP, COD_PROD)"
                                " VALUES (?, ?)"),
                 {empresa, codProd});
    tx.commit();
}

void ExcluiProdutoExcluido(db::Database &db, int empresa, int codProd)
{
    db.write(QStringLiteral("DELETE FROM NF_RESS_PRODUTOS_EXCLUIDOS WHERE COD_EMP = ?"
                            " AND COD_PROD = ?"),
             {empresa, codProd});
}

} // namespace tarvo::taxbooks
