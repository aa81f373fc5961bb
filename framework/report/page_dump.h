#pragma once

// A plain-text listing of the laid-out pages, one line per element, for tests to compare:
//   "1 10.0 20.5 text Relatório de recebimentos"
//   "1 10.0 30.0 line 190.0x0.0"
// page, x and y in mm with one decimal, kind, then the text (texts) or the size (shapes).
// Turned texts carry their angle: "1 2.0 40.0 text@270 DATA DE RECEBIMENTO".

#include "framework/report/page_model.h"

#include <QString>

namespace tarvo::report {

QString dumpPages(const Document &document);

} // namespace tarvo::report
