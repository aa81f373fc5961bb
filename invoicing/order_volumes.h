#pragma once

// The number of volumes of the orders an invoice carries (SP_ERP_CONS_QTDVOLUME_PEDIDO).
//
// The rule the procedure follows: for each listed order of the company (and of PCOD_DIV when it
// is above 0), the QTD_VOLUMES_IT of its items not cancelled, or, when they add up to nothing,
// the order's own VOLUME; VOLUME_CALCULADO is the total, null when it is 0. PCOD_PED is the
// list of order numbers (each one bound), never a text to split.

#include "framework/db/row_set.h"

#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::invoicing {

// VOLUME_CALCULADO of the orders as "#0.00" with a decimal point, whatever the workstation's
// locale; "1.00" when the procedure gives nothing.
QString CalculaQtdVolumePedido(db::Database &db, int company, int branch, const QList<int> &orders);

// One row, VOLUME_CALCULADO; no row without orders.
db::RowSet SP_ERP_CONS_QTDVOLUME_PEDIDO(db::Database &db, int PCOD_EMP, const QList<int> &PCOD_PED,
                                        int PCOD_DIV);

} // namespace tarvo::invoicing
