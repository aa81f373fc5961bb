#pragma once

// ":: PCP - Plano de Produção ::": the production plan report's filter window. Opened on its
// own the clerk types or searches the plan; given `CodPlanoRelatorio` it prints that plan.

#include "production/ui/rpt_rel_pcp_plano.h"

namespace tarvo::production {

class TrptrelPCPPlanoProducao : public TrptrelPCPPlano {
    Q_OBJECT
public:
    explicit TrptrelPCPPlanoProducao(QWidget *parent = nullptr);

    static QString Caption(); // ":: PCP - Plano de Produção ::"

    // The plan printed instead of the typed one (0: the typed one).
    int &CodPlanoRelatorio = codPlanoChamador_;
};

} // namespace tarvo::production
