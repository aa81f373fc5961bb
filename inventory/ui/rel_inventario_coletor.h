#pragma once

// The collector inventory's report ("Listagem de Inventário"): its readings with their product,
// the branch stock, the summed counted quantity and the state text.

#include "framework/report/band_report.h"

class QWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::inventory {

// The laid-out report of one inventory of the company, read at the branch's stock.
report::Document TqrpRelInv(db::Database &db, int company, int invId, int branch);
// Builds it and shows its preview.
void ImprimeInventarioColetor(db::Database &db, int company, int invId, int branch,
                              QWidget *parent);

} // namespace tarvo::inventory
