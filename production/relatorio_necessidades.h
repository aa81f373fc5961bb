#pragma once

// The needs prints: the needs window's three lists, and the needs report of a plan (the whole
// plan, optionally after its products to produce, or product by product).

#include "production/capacidade_postos.h"
#include "production/necessidades_producao.h"
#include "production/relatorios_pcp.h"

#include "framework/report/page_model.h"

namespace tarvo::production {

// ":: PCP - Necessidades ::" of the window: the lists in the order shown.
struct ListasNecessidades {
    QString filial, plano, periodo;
    QList<ItemAProduzir> itens;
    QList<InsumoNecessario> insumos;
    QList<SemiAcabado> semiAcabados;
};
report::Document ImprimeListasNecessidades(const ListasNecessidades &l, const EmissaoPcp &e);

// ":: PCP - Necessidades ::" of the report window: `necessidades` from
// PRC_ERP_PCP_CONS_NECESSIDADES; `produtos` the plan's rows (COD_PROD, DESC_PROD, UNID,
// QTD_PRODUCAO) printed first when not empty, only for the whole plan.
report::Document ImprimeRelatorioNecessidades(const db::RowSet &necessidades,
                                              const db::RowSet &produtos, bool porProduto,
                                              bool exibeProdutos, const EmissaoPcp &e);

// ":: PCP - Necessidades vs Capacidade ::": one group per post (kept on a page) with its hours
// and critique, its items below.
report::Document ImprimeNecessidadesXCapacidade(const QList<PostoCapacidade> &postos,
                                                const QString &plano, const QString &filial,
                                                const QString &periodo, const EmissaoPcp &e);

} // namespace tarvo::production
