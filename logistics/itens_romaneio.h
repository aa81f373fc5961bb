#pragma once

// The orders of a delivery load, as the order prints read them.
//
// Server routine SP_ERP_CONS_ITENS_ROM (@PCOD_EMP, @PROMID): one row COD_PED per order ('PD'
// document) of the company's load, in loading sequence, then by number.

#include <QList>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

// Runs the routine. Database errors propagate.
QList<int> PedidosDoRomaneio(db::Database &db, int company, int load);

void registerItensRomaneioRoutines();

} // namespace tarvo::logistics
