/*
 * Lays a finished pivot table out on one worksheet, headers in row 1 and the table's rows from row
 * 2, then makes the target folder and saves the workbook there.
 */
#include "framework/report/pivot_export.h"

#include "framework/core/errors.h"
#include "framework/core/xlsx_writer.h"

#include <QDir>
#include <QFileInfo>

namespace tarvo::report {

void ExportaTabelaDinamica(const PivotTable &t, const QString &sheetName, const QString &file)
{
    // Excel takes no sheet name longer than 31 characters.
    XlsxWriter w(sheetName.left(31));
    for (int c = 0; c < t.headers.size(); ++c) {
        w.set(1, c + 1, t.headers[c], true);
        // The grid's masks ("#,##0.000") read the same in the spreadsheet.
        if (!t.masks.value(c).isEmpty())
            w.setColumnNumberFormat(c + 1, t.masks[c].section(u';', 0, 0));
    }
    for (int r = 0; r < t.rows.size(); ++r) {
        const QVariantList &row = t.rows[r];
        const bool totalRow = t.totalRows.value(r);
        for (int c = 0; c < row.size(); ++c) {
            // A date-time goes in as formatted text; other values pass unchanged.
            const QVariant &v = row[c];
            const QVariant cell =
                v.typeId() == QMetaType::QDateTime
                    ? QVariant(v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")))
                    : v;
            // Row index 0 lands in sheet row 2, under the headers.
            w.set(r + 2, c + 1, cell, totalRow || t.totalColumns.value(c));
        }
    }
    const QString folder = QFileInfo(file).absolutePath();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        throw Error(QStringLiteral("Não foi possível criar a pasta ") + folder);
    w.save(file);
}

} // namespace tarvo::report
