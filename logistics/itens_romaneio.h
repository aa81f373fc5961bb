#pragma once

// The orders of a delivery load, as the order prints read them.

#include "framework/db/row_set.h"

#include <QList>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

// One row COD_PED per order ('PD' document) of company PCOD_EMP's load PROMID, in loading
// sequence, then by number.
db::RowSet SP_ERP_CONS_ITENS_ROM(db::Database &db, int PCOD_EMP, int PROMID);

// Runs the routine. Database errors propagate.
QList<int> PedidosDoRomaneio(db::Database &db, int company, int load);

} // namespace tarvo::logistics
