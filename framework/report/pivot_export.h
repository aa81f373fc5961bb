#pragma once

// The pivot grids' workbook: the table the grid shows (framework/report/pivot_model.h), in its
// current layout with collapsed groups collapsed, headers and grand totals in bold and numbers
// in their field's format, written as one sheet through XlsxWriter.

#include "framework/report/pivot_model.h"

#include <QString>

namespace tarvo::report {

// Writes the table to `file` (its folder made when missing; an older file replaced); throws
// tarvo::Error on failure.
void ExportaTabelaDinamica(const PivotTable &table, const QString &sheetName,
                           const QString &file);

} // namespace tarvo::report
