#pragma once

// The production plan report: one row per item of a plan with the plan's header texts, printed
// in the synthetic layout (product, unit, quantity to produce) or the analytic one (every
// quantity of the netting).

#include "production/relatorios_pcp.h"

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

namespace tarvo::db {
class Database;
}

namespace tarvo::production {

// The company's plan's items, finished products first: COD_EMP, COD_DIV, FILIAL ("1 - RAZÃO"),
// COD_PLANO_PROD, DESC_PLANO_PROD, PLANO_PRODUCAO ("9 - DESCRIÇÃO"), COD_PARAM, DESC_PARAM,
// COD_PLANO_VENDAS, DESC_PLANO_VENDAS, PLANO_VENDAS, DATA_INI, DATA_FIM, PED_VDA_N_FAT,
// PED_COMP_N_RECEB, PLANO_GERADO ("Sim"/"Não"), USUARIO_CAD, DATAHORA_CAD, COD_PROD, DESC_PROD
// ("(*) " before a semi-finished one), UNID, QTD_PRODUCAO, QTD_PLANO_VENDAS, QTD_DISP,
// QTD_EST_ACABADOS, QTD_COMP_N_RECEB, QTD_PED_EMP, QTD_PERDA. Only the company's plan.
db::RowSet PRC_ERP_PCP_CONS_PLANO_PRODUCAO(db::Database &db, int PCOD_EMP, int PCOD_PLANO);

// ":: PCP - Plano de Produção ::": synthetic on A4 portrait, analytic on A4 landscape.
report::Document ImprimePlanoProducao(const db::RowSet &itens, bool analitico, const EmissaoPcp &e);

} // namespace tarvo::production
