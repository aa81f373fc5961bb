#pragma once

// A cross table for a report's summary: one column per value of a field (in the order the
// values first appear in the rows), a last column of the totals, and one row per summed field.
// The caption column's header cell carries the corner caption. Columns that do not fit the
// width continue in another block below, with the captions again; the totals column closes
// the last block.

#include "framework/report/band_report.h"

#include <QString>

#include <vector>

namespace tarvo::report {

struct CrossTableRow {
    QString caption; // "Compras (+) (R$)"
    QString field;   // the summed field of each row
};

struct CrossTable {
    QString title;         // above the table; none when empty
    QString columnField;   // the field whose values make the columns
    QString cornerCaption; // the caption column's header cell
    QString totalCaption = QStringLiteral("Total");
    std::vector<CrossTableRow> rows;
    QString mask = QStringLiteral("#,0.000;-#,0.000");
    double captionWidthMm = 50.0;
    double columnWidthMm = 30.0;
    double lineHeightMm = 4.0;
};

// The column values in their order and the sums of each row's field per column value.
struct CrossTableFigures {
    QStringList columns;
    std::vector<std::vector<double>> sums; // [row][column], the last column the total
};
CrossTableFigures crossTableFigures(const CrossTable &table, const std::vector<Row> &rows);

// Adds the table to `band` from `yMm` down, within `widthMm`, and grows the band to hold it.
// Returns the y below the table.
double addCrossTable(Band &band, double yMm, double widthMm, const CrossTable &table,
                     const std::vector<Row> &rows, const Font &font = Font());

} // namespace tarvo::report
