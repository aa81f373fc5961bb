#pragma once

// The order layout "19" on A4: the stored layouts' print rows with the movement type and the
// customer's delivery windows (PRC_ERP_CONSINF_IMPRESSAO_PEDIDO_19), packing and factor columns
// unless IMP_PE_FATOR_PEDIDO is "N", the totals with the item count and gross weight, and the
// order's cancelled or substituted items (PRC_ERP_CONSITENSCANCELADOS_IMPRESSAO_PEDIDO_19) under
// "SUBSTITUÍDOS E/OU CANCELADOS".

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDateTime>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {
struct ContextoImpressaoPedido;
}

namespace tarvo::commercial {

report::Document LayoutPedido19(const db::RowSet &dados, const db::RowSet &cancelados,
                                bool embalagens, const QDateTime &impressao);
void ImprimePedidoModelo19(const sales::ContextoImpressaoPedido &ctx);

// The print rows of order PCOD_PED (company PCOD_EMP, branch PCOD_DIV, item order PORDEM) with
// the customer's four delivery times HORARIO_ENTREGA_1..4.
db::RowSet PRC_ERP_CONSINF_IMPRESSAO_PEDIDO_19(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                               int PCOD_PED, int PORDEM);
// The order's cancelled items: DESCRICAO, UND, QTD_SOLIC, MOTIVO.
db::RowSet PRC_ERP_CONSITENSCANCELADOS_IMPRESSAO_PEDIDO_19(db::Database &db, int PCOD_EMP,
                                                           int PCOD_DIV, int PCOD_PED, int PORDEM);

// Registers the layout "19" with the order print.
void registerImpressaoPedido19();

} // namespace tarvo::commercial
