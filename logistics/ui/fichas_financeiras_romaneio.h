#pragma once

// The printouts of a received load: the financial sheet by payment form
// (Tqrp_Ficha_Financ_Roma, ":: Ficha Financeira Romaneio ::"), the two analytic sheets of every
// instalment received (Tqrp_Ficha_Financ_RomaSint, sheet I; sheet II names the customer first
// and adds the issue date) and the receipt map. Band reports; the rows come from the rules.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"
#include "logistics/ficha_financeira_romaneio.h"
#include "logistics/mapa_recebimento.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace tarvo::logistics {

struct RotulosFichaRomaneio {
    int romId = 0;
    QDate data; // the load's date
    QTime hora;
    QString usuario;
};

report::Document Tqrp_Ficha_Financ_Roma(const FichaFinanceiraRomaneio &ficha,
                                        const RotulosFichaRomaneio &r);
// `linhas`: RecebimentosFichaAnaliticaRomaneio's rows; `segunda`: sheet II.
report::Document Tqrp_Ficha_Financ_RomaSint(const db::RowSet &linhas, bool segunda,
                                            const RotulosFichaRomaneio &r);

// The receipt map: the documents, their total, and the sub-reports of payment conditions
// (always), payment forms and occurrences (each only when it has rows). The due date prints
// only where HAB_FINANCEIRO is "S".
report::Document MapaRecebimentoRomaneio(const MapaRecebimento &mapa, int romId,
                                         const QString &usuario, const QDateTime &emissao);

} // namespace tarvo::logistics
