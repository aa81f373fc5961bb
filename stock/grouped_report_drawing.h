#pragma once

// Drawing pieces the grouped stock reports share: fonts, rows, the common header and masks.

#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "framework/report/band_report.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace tarvo::stock::desenho {

inline report::Font fonte(bool bold = false, double size = 7.5)
{
    report::Font f;
    f.pointSize = size;
    f.bold = bold;
    return f;
}

// A report row of a routine row, with REGISTROS 1 for the counts.
inline report::Row rowOf(const db::RowSet &rows, qsizetype i)
{
    report::Row row;
    for (qsizetype c = 0; c < rows.columns.size(); ++c)
        row.insert(rows.columns.at(c), rows.rows.at(i).value(c));
    row.insert(QStringLiteral("REGISTROS"), 1);
    return row;
}

inline QString dataTexto(const QVariant &value)
{
    return value.isNull() ? QString() : db::toDate(value).toString(QStringLiteral("dd/MM/yyyy"));
}

// The common header: system, issue date and time, page, and the title centred.
inline void cabecalhoComum(report::Band &band, double width, const QString &title,
                           const QDateTime &emissao)
{
    const QDateTime when = emissao.isValid() ? emissao : QDateTime::currentDateTime();
    band.text(0, 0, QStringLiteral(":: ERP - Tarvo ::"), fonte(true, 8))
        .text(width - 70, 0,
              QStringLiteral("Emissão : ") + when.toString(QStringLiteral("dd/MM/yyyy hh:mm")),
              fonte(false, 8))
        .pageNumber(width - 30, 4, 30, QStringLiteral("Página : %1"), report::Align::Right,
                    fonte(false, 8))
        .text(0, 5, title, fonte(true, 10), report::Align::Center, width);
}

inline const QString kQtd = QStringLiteral("#,##0.000");
inline const QString kValor = QStringLiteral("#,##0.00");

} // namespace tarvo::stock::desenho
