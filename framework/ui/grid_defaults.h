#pragma once

// What every grid of the program looks like unless a window says otherwise: one line per
// row with long texts cut by "…", columns as wide as what they hold, and the description
// column taking the width that is left. Widths the user saved for a window's grid are kept.

class QApplication;
class QString;
class QTableView;

namespace tarvo::ui {

// Applies the defaults to the grid (once) and fits its columns whenever its rows are reloaded.
void applyGridDefaults(QTableView *grid);

// Fits the grid's columns to their titles and the rows shown, now.
void fitGridColumns(QTableView *grid);

// The grid's widths are the user's own, saved under `layoutName` (grid_layout_store.h): they
// are no longer fitted, and go back on whenever the rows are reloaded.
void keepUserColumnWidths(QTableView *grid, const QString &layoutName);

// Applies the defaults to every grid when it is first shown.
void installGridDefaults(QApplication &application);

} // namespace tarvo::ui
