/*
 * Builds page setups and names the element kinds. a4 and custom start from the struct's defaults,
 * and margins changes a setup in place and returns it, so calls can be chained.
 */
#include "framework/report/page_model.h"

#include <utility>

namespace tarvo::report {

PageSetup PageSetup::a4(Orientation orientation)
{
    PageSetup s;
    // Only the paper turns, to 297 x 210; the margins stay on their named sides.
    if (orientation == Orientation::Landscape)
        std::swap(s.widthMm, s.heightMm);
    return s;
}

PageSetup PageSetup::custom(double widthMm, double heightMm)
{
    PageSetup s;
    s.widthMm = widthMm;
    s.heightMm = heightMm;
    // Without margins, contentWidthMm() equals the paper's full width.
    s.leftMm = s.topMm = s.rightMm = s.bottomMm = 0.0;
    return s;
}

PageSetup &PageSetup::margins(double left, double top, double right, double bottom)
{
    leftMm = left;
    topMm = top;
    rightMm = right;
    bottomMm = bottom;
    return *this;
}

// These names go into the page dump, so changing one changes the text that tests compare.
QString kindName(ElementKind kind)
{
    switch (kind) {
    case ElementKind::Text:
        return QStringLiteral("text");
    case ElementKind::Line:
        return QStringLiteral("line");
    case ElementKind::Box:
        return QStringLiteral("box");
    case ElementKind::Shade:
        return QStringLiteral("shade");
    case ElementKind::Image:
        return QStringLiteral("image");
    case ElementKind::Barcode:
        return QStringLiteral("barcode");
    }
    return QString();
}

} // namespace tarvo::report
