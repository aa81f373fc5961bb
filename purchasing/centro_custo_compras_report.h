#pragma once

// The list print of the purchase cost centre register: A4 portrait, 6.35 mm margins, one line
// per cost centre listed, under the standard header titled ":: Centro de Custo ::".

#include "framework/db/row_set.h"
#include "framework/report/band_report.h"

#include <QDateTime>

namespace tarvo::purchasing {

report::Document ImprimeCentrosCusto(const db::RowSet &rows, const QDateTime &emissao);

} // namespace tarvo::purchasing
