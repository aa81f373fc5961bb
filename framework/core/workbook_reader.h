#pragma once

// The program's one workbook reader: every worksheet of an .xlsx (libzip and QXmlStreamReader)
// or .xls (libfreexl, in a helper process) file as rows of cells, each value already a text. No formula is worked
// out: a formula gives the result the spreadsheet program stored with it.
//
// Value texts:
// - a whole number: its digits, never in exponent form ("7891234567890", "-12");
// - a number with a fraction: up to ten decimals with "." inside double quotes ("\"12.5\"");
// - a text: its content; a text cell holding nothing: "";
// - an empty cell: "null";
// - a boolean: "true" / "false" (an .xls boolean reads as its number, 1 or 0);
// - a date (a number under a date format, or an .xls date): "dd/MM/yyyy", and
//   "dd/MM/yyyy hh:mm:ss" when it carries a time of day; a bare time "hh:mm:ss".
//
// Rows run from the sheet's first used row to its last, blank rows included; each row has one
// cell per column from the first used column to the last, named by its column letters ("A",
// "AB"). A row keeps its number as the spreadsheet program shows it. A cell that has no value
// to give (an error value, a formula stored without its result) refuses the whole workbook,
// naming the cell ("C12").

#include <QByteArray>
#include <QList>
#include <QString>

namespace tarvo {

struct WorkbookCell {
    QString column; // "A", "B", … "AA"
    QString value;
};

struct WorkbookRow {
    int number = 0; // the sheet's own row number, from 1
    QList<WorkbookCell> cells;
};

struct WorkbookSheet {
    QString name;
    QList<WorkbookRow> rows;
};

// The column letters of a column counted from 1 (1 → "A", 28 → "AB").
QString workbookColumnName(int column);

// Every sheet of the file in workbook order. Throws tarvo::Error with the reason (in
// Portuguese) when the file cannot be read or a cell has no value to give.
QList<WorkbookSheet> LePastaDeTrabalho(const QString &file);

// An .xls is read by libfreexl in a helper process (tarvo-xls-reader, beside the program) under
// these limits; a helper stopped by them is a refusal, never a fault of the program.
struct XlsReaderLimits {
    quint64 memoryBytes = 1024ull * 1024 * 1024;
    quint64 cpuSeconds = 60;
    int waitMs = 90'000;
};
QList<WorkbookSheet> LePastaDeTrabalho(const QString &file, const XlsReaderLimits &xlsLimits);
// The sheets of the helper's output as it arrived (read within bounds: a short, foreign or
// oversized output is a refusal).
QList<WorkbookSheet> LeSaidaLeitorXls(const QByteArray &output);

} // namespace tarvo
