#pragma once

// Server routines read per invoice item: medicine batches, complementary amounts, import
// declarations and their additions, and the export group. Each takes the company (PCOD_EMP),
// branch (PCOD_DIV) and invoice (PCOD_LANC) first.

#include "framework/db/row_set.h"

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::nfe {

// The item's medicine batches (LOTE, QTD, DT_FABRIC, DT_VALIDADE, VR_PMC), in their order.
db::RowSet SP_NFE_CONS_LOTE_MED_ITEM(db::Database &db, int PPCOD_EMP, int PPCOD_DIV,
                                     int PCOD_LANC, int PITEM);

// The complementary amounts of the invoice PCOD_LANC, number PNF: its own totals, and the PIS
// and COFINS situations of a complement, its fiscal treatment's.
db::RowSet SP_NFE_CONSNF_COMPLEMENTAR(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                      int PCOD_LANC, int PNF);

// The line's import declarations, in number order.
db::RowSet PRC_NFE_CONS_ITEM_DI(db::Database &db, int PCOD_EMP, int PCOD_DIV, int PCOD_LANC,
                                int PITEM);

struct PRC_NFE_CONS_ITEM_DI_ADICAO_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PCOD_LANC = 0;
    int PITEM = 0;
    QString PNUM_DI;
};

// The additions of the declaration PNUM_DI of the line.
db::RowSet PRC_NFE_CONS_ITEM_DI_ADICAO(db::Database &db, const PRC_NFE_CONS_ITEM_DI_ADICAO_Args &args);

// The line's export rows (drawback, registration, key and quantity), in their order.
db::RowSet PRC_NFE_CONS_GRUPO_EXPORTACAO(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                         int PCOD_LANC, int PITEM);

} // namespace tarvo::nfe
