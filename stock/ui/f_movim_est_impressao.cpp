// TF_movim_est: "Imprimir", the printout of the movement shown.

#include "stock/ui/f_movim_est.h"

#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "receipt/entrada/impressao_movimento.h"
#include "stock/tdm_est.h"

#include <QAction>

namespace tarvo::stock {

void TF_movim_est::ImprimirExecute()
{
    db::Dataset &h = est_->tbMovim;
    if (!actImprimir->isEnabled() || !h.Active() || h.IsEmpty())
        return;
    const db::RowSet linhas = receipt::PRC_ERP_CONSLANC_ENTRADA(
        est_->Connection(), db::currentCompany(), h.FieldByName(QStringLiteral("LANC")).AsInteger(),
        h.FieldByName(QStringLiteral("FLAG")).AsString());
    report::ShowPreview(
        receipt::ImprimeMovimentoEntrada(linhas, est_->Connection().serverDateTime()),
        receipt::TituloImpressaoMovimento(), this);
}

} // namespace tarvo::stock
