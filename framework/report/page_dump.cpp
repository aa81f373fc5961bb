/*
 * Lists the elements as text in page and drawing order, after letting the pages be written as
 * pictures if the environment asks for them. An element that carries a chart is listed as a chart
 * whatever its kind.
 */
#include "framework/report/page_dump.h"

#include "framework/report/page_images.h"

namespace tarvo::report {

namespace {

QString mm(double v)
{
    // -0.0 would print as "-0.0".
    const QString s = QString::number(v, 'f', 1);
    // Comparing the formatted text also catches small negatives: -0.04 rounds to "-0.0" too.
    return s == QLatin1String("-0.0") ? QStringLiteral("0.0") : s;
}

} // namespace

QString dumpPages(const Document &document)
{
    writePageImagesWhenAsked(document);
    QString out;
    int number = 0;
    for (const Page &page : document.pages) {
        ++number;
        for (const Element &e : page.elements) {
            out += QString::number(number) + u' ' + mm(e.xMm) + u' ' + mm(e.yMm) + u' ' +
                   (e.chart ? QStringLiteral("chart") : kindName(e.kind));
            if (e.rotationDeg != 0)
                out += u'@' + QString::number(e.rotationDeg);
            out += u' ';
            if (e.chart)
                out += mm(e.widthMm) + u'x' + mm(e.heightMm) + u' ' + dumpChart(*e.chart);
            else if (e.kind == ElementKind::Text || e.kind == ElementKind::Barcode)
                out += e.text;
            else
                out += mm(e.widthMm) + u'x' + mm(e.heightMm);
            out += u'\n';
        }
    }
    return out;
}

} // namespace tarvo::report
