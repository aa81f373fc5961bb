#pragma once

// The financial sheets of a received collection route: by payment form
// (Tqrp_Ficha_Financ_RomaCob, ":: Ficha Financeira Cobrança ::") and the two analytic sheets of
// every instalment received (Tqrp_Ficha_Financ_RomaCobSint, sheet I; ...Sint2, sheet II, the
// customer first and the issue date after the payment).

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"
#include "receivables/baixa_automatica.h"

#include <QDate>
#include <QString>
#include <QTime>

namespace tarvo::collection {

struct RotulosFichaFinanceira {
    int romId = 0;
    QString vendedor;
    QDate data;
    QTime hora;
    QString usuario;
};

report::Document Tqrp_Ficha_Financ_RomaCob(const QList<receivables::LinhaFichaFinanceira> &linhas,
                                           double totalTitulos, const RotulosFichaFinanceira &r);
// `linhas`: RecebimentosFichaAnalitica's rows; `segunda`: sheet II.
report::Document Tqrp_Ficha_Financ_RomaCobSint(const db::RowSet &linhas, bool segunda,
                                               const RotulosFichaFinanceira &r);

} // namespace tarvo::collection
