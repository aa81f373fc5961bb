#pragma once

// The printed layouts of the fiscal inventory window and of the average-cost closing's list of
// products without an inventory account.

#include "framework/db/row_set.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"

#include <QDate>

namespace tarvo::invoicing {

// "Relatórios - Invetário" over the rows of SP_ERP_CONSINVENT_FISCAL at `posicao`, with the
// totals of quantity and value.
report::Document ImprimeInventarioFiscal(const db::RowSet &rows, const QString &posicao,
                                         const report::StandardHeader &cabecalho);

// ":: Produtos sem Conta Contábil de Inventário ::" (landscape) over the rows of
// ProdutosSemContaInventario, a group per situation kept together.
report::Document ImprimeProdutosSemContaInventario(const db::RowSet &rows,
                                                   const QString &usuario,
                                                   const QDateTime &emissao);

} // namespace tarvo::invoicing
