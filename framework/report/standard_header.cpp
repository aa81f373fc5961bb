/*
 * Supplies the fonts, page-number pattern and page header that reports share; the header is
 * appended to the caller's band in rows 5 mm apart, and its height is returned rather than set on
 * the band.
 */
#include "framework/report/standard_header.h"

namespace tarvo::report {

Font reportFont(double points, bool bold)
{
    Font f;
    f.pointSize = points;
    f.bold = bold;
    return f;
}

Font fixedFont(double points, bool bold)
{
    Font f = reportFont(points, bold);
    f.family = QStringLiteral("Courier New");
    return f;
}

QString pageOfPagesPattern()
{
    return QStringLiteral("Página %1 de %2");
}

double putStandardHeader(Band &band, double widthMm, const StandardHeader &header)
{
    const Font normal = reportFont(9);
    const Font bold = reportFont(9, true);
    band.text(0, 0, QStringLiteral(":: ERP - Tarvo ::"), bold)
        .text(0, 0,
              QStringLiteral("Emissão : ") +
                  header.emissao.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")),
              normal, Align::Right, widthMm)
        .text(0, 5, header.empresa, normal)
        .pageNumber(0, 5, widthMm, pageOfPagesPattern(), Align::Right, normal)
        .text(0, 10, header.titulo, bold, Align::Center, widthMm);
    // Without a second title the three rows at 0, 5 and 10 mm end at 15; with one, a fourth row at
    // 15 ends at 20.
    if (header.titulo2.isEmpty())
        return 15;
    band.text(0, 15, header.titulo2, normal, Align::Center, widthMm);
    return 20;
}

} // namespace tarvo::report
