#pragma once

// The order layout "15" on A4: the order print rows of the stored layouts' routine under
// SP_ERP_CONSINF_IMPRESSAO_PEDIDO_15, the built-in full-page design with its totals in a page
// footer that prints on the last page only, and never on page 1 of an order of 43 rows or more.
// EXIBE_TRIBUTOS_IMP_PED_VDA other than "N" shows the items' taxes and the total with them; the
// routine's VR_TOT_TRIB is each item's IPI plus ICMS ST with PCONS_TRIB 1 (only for "S"), else 0.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDateTime>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {
struct ContextoImpressaoPedido;
}

namespace tarvo::commercial {

// `tributos`: EXIBE_TRIBUTOS_IMP_PED_VDA as the company set it.
report::Document LayoutPedido15(const db::RowSet &dados, const QString &tributos,
                                const QDateTime &impressao);
void ImprimePedidoModelo15(const sales::ContextoImpressaoPedido &ctx);

// The order's print rows (PCOD_EMP, PCOD_DIV, PCOD_PED, item order PORDEM) with VR_TOT_TRIB, the
// item's IPI plus ICMS ST when PCONS_TRIB is 1, else 0.
struct SP_ERP_CONSINF_IMPRESSAO_PEDIDO_15_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PCOD_PED = 0;
    int PORDEM = 0;
    int PCONS_TRIB = 0;
};
db::RowSet SP_ERP_CONSINF_IMPRESSAO_PEDIDO_15(db::Database &db,
                                              const SP_ERP_CONSINF_IMPRESSAO_PEDIDO_15_Args &args);

// Registers the layout "15" with the order print.
void registerImpressaoPedido15();

} // namespace tarvo::commercial
