#pragma once

// The sheets of a workbook as plain records (sheets, rows, cells) with every value brought into
// the program's number format (TRySpreedsheetJSonData). The records come straight from the
// workbook reader (framework/core/workbook_reader.h), whose value texts are those this class
// was made for; no work file is written or read.

#include <QList>
#include <QString>

namespace tarvo {
struct WorkbookSheet;
}

namespace tarvo::stock {

struct TRySpreedsheetJSonDataCell {
    QString name; // the column letters
    QString value;
};

struct TRySpreedsheetJSonDataRow {
    QString name; // the sheet's row number as text
    int number = 0;
    QList<TRySpreedsheetJSonDataCell> cells;
};
using TRySpreedsheetJSonDataRowList = QList<TRySpreedsheetJSonDataRow>;

struct TRySpreedsheetJSonDataSheet {
    QString name;
    TRySpreedsheetJSonDataRowList rows;
};
using TRySpreedsheetJSonDataSheetList = QList<TRySpreedsheetJSonDataSheet>;

class TRySpreedsheetJSonData {
public:
    // One sheet record per worksheet, in order, each value through NormalizarValor.
    static void LerPlanilhas(const QList<WorkbookSheet> &workbook,
                             TRySpreedsheetJSonDataSheetList &sheets);
    // One pair of enclosing double quotes removed; then a text of digits, "." and "," (every
    // text, quoted or not) read as a decimal with "." taken as ",": an integer when whole,
    // else up to ten decimals ("12.5" → "12,5", "00123" → "123"); any other text unchanged.
    static QString NormalizarValor(const QString &text);
};

} // namespace tarvo::stock
