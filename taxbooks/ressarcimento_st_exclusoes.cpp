#include "taxbooks/ressarcimento_st_exclusoes.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>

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

ConsultaExcluidos ConsultaProdutosExcluidos(int empresa, bool filtrado, bool porCodigo,
                                            const QString &texto, bool semelhanca)
{
    ConsultaExcluidos c;
    c.sql = QStringLiteral("SELECT X.COD_EMP, X.COD_PROD, P.DESCRICAO"
                           " FROM NF_RESS_PRODUTOS_EXCLUIDOS X"
                           " LEFT JOIN CE_PRODUTOS P ON P.COD_EMP = X.COD_EMP"
                           " AND P.COD_PROD = X.COD_PROD WHERE X.COD_EMP = ?");
    c.params = {empresa};
    if (filtrado) {
        const QString coluna = porCodigo ? QStringLiteral("CAST(X.COD_PROD AS VARCHAR(12))")
                                         : QStringLiteral("P.DESCRICAO");
        if (semelhanca) {
            c.sql += QStringLiteral(" AND ") + coluna + db::likeOperator();
            c.params << db::likeContains(texto);
        } else if (porCodigo) {
            c.sql += QStringLiteral(" AND X.COD_PROD = ?");
            c.params << texto.trimmed().toLongLong();
        } else {
            c.sql += QStringLiteral(" AND P.DESCRICAO = ?");
            c.params << texto;
        }
    }
    c.sql += porCodigo ? QStringLiteral(" ORDER BY X.COD_PROD")
                       : QStringLiteral(" ORDER BY P.DESCRICAO, X.COD_PROD");
    return c;
}

std::optional<QString> DescricaoProdutoRessarc(db::Database &db, int empresa, int codProd)
{
    return app::DescricaoProduto(db, empresa, codProd);
}

void ExcluiProdutoExcluido(db::Database &db, int empresa, int codProd)
{
    db.write(QStringLiteral("DELETE FROM NF_RESS_PRODUTOS_EXCLUIDOS WHERE COD_EMP = ?"
                            " AND COD_PROD = ?"),
             {empresa, codProd});
}

} // namespace tarvo::taxbooks
