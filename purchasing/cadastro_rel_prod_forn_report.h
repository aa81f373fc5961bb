#pragma once

// The register's two prints of the product x supplier relation, grouped by branch: the
// suppliers of each product (":: Relacionamento Produto x Fornecedores ::") or the products of
// each supplier (":: Relacionamento Fornecedor x Produtos ::"). Rows as the register's list
// gives them, already in the order of the print's groups.

#include "framework/db/row_set.h"
#include "framework/report/band_report.h"

#include <QDateTime>
#include <QMap>

namespace tarvo::purchasing {

report::Document ImprimeCadastroRelProdForn(bool porProduto, const db::RowSet &rows,
                                            const QMap<int, QString> &filiais,
                                            const QString &empresa, const QDateTime &emissao);

} // namespace tarvo::purchasing
