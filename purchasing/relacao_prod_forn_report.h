#pragma once

// The prints of the product x supplier query: the suppliers of one product (":: Relação Produto
// x Fornecedores ::", two lines per supplier) or the products of one supplier (":: Relação
// Fornecedor x Produtos ::", one line per product), under the standard header with the lines
// the window shows ("Filial: …", "Produto: …"), and "Total:" with the number of rows.

#include "framework/db/row_set.h"
#include "framework/report/band_report.h"

#include <QDateTime>
#include <QStringList>

namespace tarvo::purchasing {

report::Document ImprimeRelacaoProdForn(bool porProduto, const QStringList &linhasCabecalho,
                                        const db::RowSet &rows, const QString &empresa,
                                        const QDateTime &emissao);

} // namespace tarvo::purchasing
