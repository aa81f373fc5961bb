#pragma once

// The first columns of a grid kept in place while the grid scrolls sideways: a second view over
// the same rows and selection lies on the grid's left edge and shows only those columns, at the
// grid's widths. A click on one of its titles reaches the grid's own header, so the grid sorts
// as it always does.

class QTableView;

namespace tarvo::ui {

// Keeps the first `quantas` columns of `grade` in place; the returned view belongs to the grid.
QTableView *FixaPrimeirasColunas(QTableView *grade, int quantas);

} // namespace tarvo::ui
