#pragma once

// Writes what a grid shows (its visible columns in screen order, its rows) to a file a
// spreadsheet or browser opens: SYLK, HTML, or delimited text. Every export carries the titles,
// the record number column and quoted text fields, which is what the register windows use.
//
//     exportGrid(*grid, GridExportType::Text, homePath(u"export.csv"_s), u',');
//     openExportedFile(path);   // the system's program for that kind of file

#include <QString>

#include <functional>

class QTableView;

namespace tarvo::ui {

enum class GridExportType { Sylk, Html, Text };

// The grid's contents as file text (delimiter only for Text). Cells are the display texts. The
// HTML page is titled with the grid's "exportTitle" property when set, else the window's title.
QString gridExportText(const QTableView &grid, GridExportType type, QChar delimiter = u'\t');

// Writes the file (UTF-8; SYLK in Latin-1 as spreadsheets expect). Throws tarvo::Error
// "Não foi possível gravar o arquivo <path>." when it cannot be written.
void exportGrid(const QTableView &grid, GridExportType type, const QString &path,
                QChar delimiter = u'\t');

// Opens an exported file with the program the system associates with it. Tests replace the
// opener so that nothing is launched.
using FileOpener = std::function<void(const QString &path)>;
void setExportedFileOpener(FileOpener opener); // empty: the system's
void openExportedFile(const QString &path);

} // namespace tarvo::ui
