/*
 * Sums fields of the rows by the values of another field and draws the result on a band.
 * addCrossTable takes all its figures from crossTableFigures, then cuts the columns into blocks
 * that fit the width and stacks them downwards. The total sits one past the last column value both
 * in the sums and in the headers, so a single column index serves both.
 */
#include "framework/report/cross_table.h"

#include "framework/core/format_float.h"

#include <algorithm>

namespace tarvo::report {

// The first pass finds the columns, since the sums can only be sized once their count is known;
// the second adds. Rows with X 2, Y 3 and X 4 give the columns X, Y and the sums 6, 3, 9.
CrossTableFigures crossTableFigures(const CrossTable &table, const std::vector<Row> &rows)
{
    CrossTableFigures out;
    for (const Row &row : rows) {
        const QString value = row.value(table.columnField).toString().trimmed();
        if (!out.columns.contains(value))
            out.columns << value;
    }
    const auto columns = static_cast<std::size_t>(out.columns.size());
    out.sums.assign(table.rows.size(), std::vector<double>(columns + 1, 0.0));
    for (const Row &row : rows) {
        // The value must be trimmed just as in the first pass: a mismatch would make indexOf
        // return -1, which the cast turns into a huge index.
        const auto c = static_cast<std::size_t>(
            out.columns.indexOf(row.value(table.columnField).toString().trimmed()));
        for (std::size_t r = 0; r < table.rows.size(); ++r) {
            const double v = row.value(table.rows[r].field).toDouble();
            out.sums[r][c] += v;
            out.sums[r][columns] += v;
        }
    }
    return out;
}

double addCrossTable(Band &band, double yMm, double widthMm, const CrossTable &table,
                     const std::vector<Row> &rows, const Font &font)
{
    const CrossTableFigures figures = crossTableFigures(table, rows);
    Font bold = font;
    bold.bold = true;
    double y = yMm;
    if (!table.title.isEmpty()) {
        band.text(0, y, table.title, bold, Align::Center, widthMm);
        y += table.lineHeightMm + 1;
    }
    QStringList headers = figures.columns;
    headers << table.totalCaption;
    // Fractions are cut: (190 - 50) / 30 gives 4, so 6 headers make blocks of 4 and 2. The minimum
    // of 1 keeps the loop advancing when the captions leave no room.
    const int perBlock = std::max(
        1, static_cast<int>((widthMm - table.captionWidthMm) / table.columnWidthMm));
    for (int first = 0; first < headers.size(); first += perBlock) {
        const int last = std::min<int>(static_cast<int>(headers.size()), first + perBlock);
        const double right = table.captionWidthMm + (last - first) * table.columnWidthMm;
        band.box(0, y, right, table.lineHeightMm * (1 + static_cast<double>(table.rows.size())));
        band.text(1, y + 0.3, table.cornerCaption, bold, Align::Left, table.captionWidthMm - 2);
        for (int c = first; c < last; ++c)
            band.text(table.captionWidthMm + (c - first) * table.columnWidthMm, y + 0.3,
                      headers.at(c), bold, Align::Right, table.columnWidthMm - 1);
        y += table.lineHeightMm;
        band.line(0, y, right, y);
        for (std::size_t r = 0; r < table.rows.size(); ++r) {
            band.text(1, y + 0.3, table.rows[r].caption, font, Align::Left,
                      table.captionWidthMm - 2);
            for (int c = first; c < last; ++c)
                band.text(table.captionWidthMm + (c - first) * table.columnWidthMm, y + 0.3,
                          formatFloat(table.mask, figures.sums[r][static_cast<std::size_t>(c)]),
                          font, Align::Right, table.columnWidthMm - 1);
            y += table.lineHeightMm;
        }
        y += 2;
    }
    // The band only ever grows, so taller content already in it keeps its room. Both this height
    // and the returned y include the 2 mm left below the last block.
    band.height(std::max(band.heightMm(), y));
    return y;
}

} // namespace tarvo::report
