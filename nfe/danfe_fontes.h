#pragma once

// The per-item data designs 6 and 7 read from the database while they print.

#include "nfe/danfe_designs.h"

namespace tarvo::db {
class Database;
}

namespace tarvo::nfe {

// The item's batches (NF_LANC_ITEM_LOTE_MED by company, COD_LANC and ITEM) in SEQ order.
std::vector<DanfeLote> lotesItemDanfe(db::Database &db, int codEmp, int codLanc, int item);

// Design 7's batches for the rows of the note (COD_LANC and ITEM of each row) of company
// `codEmp`. The box count of design 6 comes from the printing window's own procedure.
DanfeFontes fontesDanfe(db::Database &db, int codEmp);

} // namespace tarvo::nfe
