#pragma once

// The sales plan report: one row per item of a plan with the plan's header texts, printed in
// the synthetic layout (product, unit, quantity) or the analytic one (with the suggested
// quantity and its mode).

#include "production/relatorios_pcp.h"

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

namespace tarvo::db {
class Database;
}

namespace tarvo::production {

// The company's plan's items by product: COD_EMP, COD_DIV, FILIAL ("1 - RAZÃO"), COD_PLANO,
// DESCRICAO, PLANO_VENDAS ("7 - DESCRIÇÃO"), PARAM_PRODUCAO ("2 - DESCRIÇÃO"), DT_INI, DT_FIM,
// SUGESTAO_QTD_MESTRE ("2 - Média de venda nos últimos X meses"), DT_INI_SUG_MESTRE,
// DT_FIM_SUG_MESTRE, ULT_X_MESES_MESTRE, COD_PROD, DESC_PRODUTO, UNID, QTD, QTD_SUGERIDA,
// SUGESTAO_QTD_ITENS, DT_INI_SUG_ITENS, DT_FIM_SUG_ITENS, ULT_X_MESES_ITENS. Only the
// company's plan: a plan code alone could reach another company's.
db::RowSet PRC_ERP_PCP_CONS_PLANO_VENDAS(db::Database &db, int PCOD_EMP, int PCOD_PLANO);

// ":: PCP - Plano de Vendas ::": synthetic on A4 portrait, analytic on A4 landscape.
report::Document ImprimePlanoVendas(const db::RowSet &itens, bool analitico,
                                    const EmissaoPcp &e);

} // namespace tarvo::production
