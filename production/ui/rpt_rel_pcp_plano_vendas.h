#pragma once

// ":: PCP - Plano de Vendas ::": the sales plan report's filter window. Opened on its
// own the clerk types or searches the plan; given `CodPlanoVendas` it prints that plan.

#include "production/ui/rpt_rel_pcp_plano.h"

namespace tarvo::production {

class TrptrelPCPPlanoVendas : public TrptrelPCPPlano {
    Q_OBJECT
public:
    explicit TrptrelPCPPlanoVendas(QWidget *parent = nullptr);

    static QString Caption(); // ":: PCP - Plano de Vendas ::"

    // The plan printed instead of the typed one (0: the typed one).
    int &CodPlanoVendas = codPlanoChamador_;
};

} // namespace tarvo::production
