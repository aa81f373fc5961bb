#pragma once

// ":: Metas Comerciais - Vendedor ::": the seller goal report's rows in a pivot grid (sellers in
// rows, months in columns with their days left folded under them, goal, sold, "Perc.Faturado"
// (the average of the rows, its total left empty), daily objective and trend as data, grand
// totals "Total"), exported to a spreadsheet.

#include "framework/db/row_set.h"

#include <QWidget>

namespace tarvo::report {
class PivotGrid;
}

namespace tarvo::commissions {

class TfrmMetaVendGrid : public QWidget {
    Q_OBJECT
public:
    // `meta` is the report's analysis (0 R$, 1 quantity, 2 orders, 3 buying customers).
    TfrmMetaVendGrid(const db::RowSet &linhas, int meta, QWidget *parent = nullptr);

    // "Exportar": the question, the file and the spreadsheet.
    void Exportar();

    report::PivotGrid *grid = nullptr;
};

} // namespace tarvo::commissions
