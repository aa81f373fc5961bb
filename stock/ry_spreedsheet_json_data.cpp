#include "stock/ry_spreedsheet_json_data.h"

#include "framework/core/workbook_reader.h"

#include <QLocale>

#include <cmath>

namespace tarvo::stock {

namespace {

bool onlyDigitsAndSeparators(const QString &text)
{
    for (const QChar c : text)
        if (c != u'.' && c != u',' && (c < u'0' || c > u'9'))
            return false;
    return true;
}

// "12,5" with the comma as decimal separator; false for "", "1,2,3" or ",".
bool readCommaDecimal(const QString &text, double &value)
{
    if (text.count(u',') > 1)
        return false;
    bool ok = false;
    value = QLocale::c().toDouble(QString(text).replace(u',', u'.'), &ok);
    return ok;
}

QString formatDecimal(double value)
{
    if (value == std::trunc(value))
        return QString::number(value, 'f', 0);
    QString text = QString::number(value, 'f', 10);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text.replace(u'.', u',');
}

} // namespace

QString TRySpreedsheetJSonData::NormalizarValor(const QString &text)
{
    QString value = text;
    if (!value.isEmpty() && value.front() == u'"' && value.back() == u'"')
        value = value.size() >= 2 ? value.mid(1, value.size() - 2) : QString();
    if (!onlyDigitsAndSeparators(value))
        return value;
    // Plain digits read as the whole number they are: without leading zeros.
    if (!value.isEmpty() && value.size() <= 15 && !value.contains(u'.') && !value.contains(u',')) {
        qsizetype zeros = 0;
        while (zeros < value.size() - 1 && value.at(zeros) == u'0')
            ++zeros;
        return zeros == 0 ? value : value.mid(zeros);
    }
    double number = 0;
    if (!readCommaDecimal(QString(value).replace(u'.', u','), number))
        return value;
    return formatDecimal(number);
}

void TRySpreedsheetJSonData::LerPlanilhas(const QList<WorkbookSheet> &workbook,
                                          TRySpreedsheetJSonDataSheetList &sheets)
{
    sheets.clear();
    for (const WorkbookSheet &sheet : workbook) {
        TRySpreedsheetJSonDataSheet record;
        record.name = sheet.name;
        record.rows.reserve(sheet.rows.size());
        for (const WorkbookRow &row : sheet.rows) {
            TRySpreedsheetJSonDataRow line;
            line.number = row.number;
            line.name = QString::number(row.number);
            line.cells.reserve(row.cells.size());
            for (const WorkbookCell &cell : row.cells)
                line.cells << TRySpreedsheetJSonDataCell{cell.column, NormalizarValor(cell.value)};
            record.rows << line;
        }
        sheets << record;
    }
}

} // namespace tarvo::stock
