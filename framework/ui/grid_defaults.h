#pragma once

// What every grid of the program looks like unless a window says otherwise: one line per
// row with long texts cut by "…", columns as wide as what they hold, and a description or name
// column taking the width that is left; a grid without one leaves the rest empty, never
// stretching a narrow last column. Widths the user saved for a window's grid are kept. Status
// bars show no internal names: a panel holding a unit or form name is hidden.

class QApplication;
class QStatusBar;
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

// Rows wider than the grid's columns make it scroll, never grow the window around it: for a
// list of many columns, wider than any screen, that would take the whole screen.
void scrollsInsteadOfGrowing(QTableView *grid);
// Whether the grid was told so: the window opener does not widen its window for its columns.
bool scrollsInsteadOfGrowingAsked(const QTableView *grid);

// Whether a text is a unit or form name ("UF_ConsCliente", "UR_Nfe", "TfrmClientes").
bool namesAUnit(const QString &text);

// Hides the bar's panels whose text is a unit or form name (their text is kept for support).
void hideInternalNamePanels(QStatusBar *bar);

// Applies the defaults to every grid when it is first shown, and hides internal names in
// every status bar.
void installGridDefaults(QApplication &application);

} // namespace tarvo::ui
