#pragma once

// Products the ICMS-ST refund leaves out (NF_RESS_PRODUTOS_EXCLUIDOS), kept per company.

#include <QString>
#include <QVariantList>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::taxbooks {

// The refusal of saving `codProd` for the company, or none: "Produto deve ser selecionado!"
// without a code, "Produto não cadastrado!" when the company has no such product, "Produto já
// cadastrado." when the company excludes it already. `codOriginal` is the code of the row
// being altered (none while inserting): the row itself never counts against its own save.
std::optional<QString> RecusaProdutoExcluido(db::Database &db, int empresa, int codProd,
                                             std::optional<int> codOriginal = std::nullopt);

// Saves the row: inserted, or the altered row `codOriginal` given its new code. Throws Error
// with the refusal when one applies.
void SalvaProdutoExcluido(db::Database &db, int empresa, int codProd,
                          std::optional<int> codOriginal = std::nullopt);

// The window's list: the company's excluded products with their description, all of them or
// those whose code (`porCodigo`) or description matches `texto` (anywhere in it when
// `semelhanca`), ordered by the column searched.
struct ConsultaExcluidos {
    QString sql;
    QVariantList params;
};
ConsultaExcluidos ConsultaProdutosExcluidos(int empresa, bool filtrado, bool porCodigo,
                                            const QString &texto, bool semelhanca);

// The company's product description, or none when the company has no such product.
std::optional<QString> DescricaoProdutoRessarc(db::Database &db, int empresa, int codProd);

// Deletes the company's row of the product; the rows of other companies stay.
void ExcluiProdutoExcluido(db::Database &db, int empresa, int codProd);

} // namespace tarvo::taxbooks
