/*
 * Stamps page numbers onto an already drawn document and formats date values for report lines.
 */
#include "reports/report_sheet.h"

#include <QDate>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

void NumeraPaginas(report::Document &doc, double x, double y, const report::Font &fonte)
{
    const QString total = QString::number(doc.pages.size());
    for (std::size_t i = 0; i < doc.pages.size(); ++i) {
        report::Element e;
        // The box runs from x - 40 to x: with x = 200 it covers 160 to 200.
        e.xMm = x - 40;
        e.yMm = y;
        e.widthMm = 40;
        e.text = u"Página: "_s + QString::number(i + 1) + u" de "_s + total;
        e.font = fonte;
        e.align = report::Align::Right;
        doc.pages[i].elements.push_back(e);
    }
}

QString DiaRelatorio(const QVariant &v)
{
    return v.isNull() ? QString() : v.toDate().toString(u"dd/MM/yyyy"_s);
}

} // namespace tarvo::reports
