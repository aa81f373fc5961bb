#pragma once

// Layout 8 of the load printout ("8-Entrega (Sindicato)"): a graphic trip sheet with the trip
// log, the expense grid, the installation's message, write-in areas and the deliveries.

#include "framework/report/page_model.h"

#include <QDateTime>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

// A4 portrait, margins 6.35 mm, from VW_ERP_IMPROMANEIO of the company and load.
report::Document RelatorioEntregaSindicato(db::Database &db, int company, int romId,
                                           const QDateTime &emissao);

} // namespace tarvo::logistics
