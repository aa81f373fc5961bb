#pragma once

// A small spreadsheet writer (sheets of texts and numbers, bold cells) on libxlsxwriter, for
// the program's exports. libxlsxwriter has no automatic column fit, so each column's width is
// computed from the longest text written into it. The file is written under a temporary name
// beside the target and renamed when complete, so a failed export never leaves half a file.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace tarvo {

// How one cell looks: colours as 0xRRGGBB; the number format, when given, replaces the column's.
struct XlsxCellStyle {
    bool bold = false;
    std::optional<quint32> fill;
    std::optional<quint32> fontColour;
    bool centred = false;
    bool thinBorders = false; // on its four sides
    bool thinBottomBorder = false;
    bool thinRightBorder = false;
    double fontSize = 0; // points; 0 keeps the workbook's default
    QString numberFormat;
    friend bool operator==(const XlsxCellStyle &, const XlsxCellStyle &) = default;
};

class XlsxWriter {
public:
    // The sheet's name (at most 31 characters; the spreadsheet's own limit).
    explicit XlsxWriter(QString sheetName);

    // Rows and columns count from 1, as the spreadsheet shows them. A number (int or double
    // QVariant) is written as a number, anything else as its text.
    void set(int row, int column, const QVariant &value, bool bold = false);
    // A value with its look; a null value leaves the cell empty but styled.
    void set(int row, int column, const QVariant &value, const XlsxCellStyle &style);
    // The look of a cell, its value kept.
    void setStyle(int row, int column, const XlsxCellStyle &style);
    // One cell over the range, showing its first cell's value and look; a cell of the range
    // given a look of its own keeps it.
    void merge(int firstRow, int firstColumn, int lastRow, int lastColumn);
    // The number format ("#,##0.00") of the number cells of a column.
    void setColumnNumberFormat(int column, const QString &format);
    // The format ("@") of the text cells of a column, so the spreadsheet keeps what is typed
    // there later as text too.
    void setColumnTextFormat(int column, const QString &format);

    const QString &sheetName() const { return sheetName_; }
    // The width the column gets: its longest text plus a margin, at least 8 and at most 80.
    double columnWidth(int column) const;

    // Throws tarvo::Error "Erro ao gravar a planilha <file>: <reason>" on failure.
    void save(const QString &file) const;

    // Several sheets in one workbook, in order, written as save() writes one.
    static void saveWorkbook(const QList<XlsxWriter> &sheets, const QString &file);
    // The names the sheets get: cut to 31 characters, each of []:*?/\ replaced by "_", and a
    // repeated name made unique with " (2)", " (3)"… within the 31.
    static QStringList sheetNames(const QStringList &wanted);

private:
    // Writes the sheet's cells and widths into the workbook; the libxlsxwriter status.
    int writeInto(void *workbook, const QString &name) const;

    struct Cell {
        QVariant value;
        bool bold = false;
        std::optional<XlsxCellStyle> style;
    };
    struct Range {
        int firstRow, firstColumn, lastRow, lastColumn;
    };
    QString sheetName_;
    QMap<int, QMap<int, Cell>> rows_;
    QMap<int, QString> numberFormats_;
    QMap<int, QString> textFormats_;
    QList<Range> merges_;
};

} // namespace tarvo
