#pragma once

// The production order report's rows: one per input of each product made of an order.

#include "production/relatorios_pcp.h"

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

namespace tarvo::db {
class Database;
}

namespace tarvo::production {

// COD_DIV, COD_OP, DESC_OP, COD_ELAB, DESC_ELAB, QTD_ELAB, COD_ITEM, QTD_ITENS, DESC_ITEM and
// razao_social (the branch's), by product made and input. Only the company's order; none for
// an order it does not have (0 included).
db::RowSet PRC_ERP_PCP_OP(db::Database &db, int PCOD_EMP, int PCOD_OP);

// ":: PCP - Ordem de Produção ::", A4 portrait: one page per product made with its inputs under
// "Itens"; the header names the order by `codOp` and the first row's DESC_OP. No rows: the
// layout without lines.
report::Document ImprimeOrdemProducao(const db::RowSet &linhas, int codOp, const EmissaoPcp &e);

} // namespace tarvo::production
