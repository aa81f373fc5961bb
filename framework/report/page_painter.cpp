#include "framework/report/page_painter.h"

#include "framework/report/barcode_render.h"

#include <QFontDatabase>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

namespace tarvo::report {

namespace {

Qt::Alignment qalignOf(Align align)
{
    switch (align) {
    case Align::Center:
        return Qt::AlignHCenter;
    case Align::Right:
        return Qt::AlignRight;
    case Align::Left:
        break;
    }
    return Qt::AlignLeft;
}

// Turns the painter for a box drawn at 90 or 270 degrees (counter-clockwise: 90 reads from the
// bottom up, 270 from the top down) and returns the box in the turned axes.
QRectF turnFor(QPainter &p, const QRectF &rect, int rotationDeg)
{
    if (rotationDeg == 90) {
        p.translate(rect.left(), rect.bottom());
        p.rotate(-90);
    } else {
        p.translate(rect.right(), rect.top());
        p.rotate(90);
    }
    return QRectF(0, 0, rect.height(), rect.width());
}

// The element's font at the painter's scale: `unit` device units a millimetre, whatever
// resolution the device reports (a zoomed preview, a picture), so that text keeps its size
// against the page as it does in the PDF.
QFont scaledFont(const QPainter &p, const Font &font, double unit)
{
    QFont f = toQFont(font);
    const int dpi = p.device() ? p.device()->logicalDpiY() : 0;
    const double scale = dpi > 0 ? unit * 25.4 / dpi : 1.0;
    if (qAbs(scale - 1.0) > 1e-9)
        f.setPointSizeF(font.pointSize * scale);
    return f;
}

void paintElement(QPainter &p, const Element &e, double unit)
{
    const QRectF rect(e.xMm * unit, e.yMm * unit, e.widthMm * unit, e.heightMm * unit);
    switch (e.kind) {
    case ElementKind::Text: {
        if (e.rotationDeg != 0) {
            // Angles turn counter-clockwise: 270 reads from the top down the box's height, 90
            // from the bottom up.
            p.save();
            p.setFont(scaledFont(p, e.font, unit));
            p.setPen(e.font.colour);
            p.drawText(turnFor(p, rect, e.rotationDeg),
                       static_cast<int>(qalignOf(e.align) | Qt::AlignVCenter | Qt::TextDontClip),
                       e.text);
            p.restore();
            break;
        }
        p.setFont(scaledFont(p, e.font, unit));
        p.setPen(e.font.colour);
        QRectF box = rect;
        if (e.widthMm <= 0.0) {
            box.setWidth(p.fontMetrics().horizontalAdvance(e.text) + 1);
            if (e.align == Align::Right)
                box.moveRight(rect.left());
        }
        p.drawText(box, static_cast<int>(qalignOf(e.align) | Qt::AlignVCenter | Qt::TextDontClip),
                   e.text);
        break;
    }
    case ElementKind::Line:
        p.setPen(QPen(Qt::black, e.penMm * unit));
        p.drawLine(rect.topLeft(), rect.bottomRight());
        break;
    case ElementKind::Box:
        p.setPen(QPen(Qt::black, e.penMm * unit));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect);
        break;
    case ElementKind::Shade:
        p.fillRect(rect, e.fill);
        break;
    case ElementKind::Image:
        if (!e.image.isNull()) {
            p.drawImage(rect, e.image);
        } else if (e.chart) {
            // Not drawn yet (the output has no chart drawing): its frame and title.
            p.setPen(QPen(Qt::black, 0.2 * unit));
            p.setBrush(Qt::NoBrush);
            p.drawRect(rect);
            p.drawText(rect, Qt::AlignCenter, e.chart->title);
        }
        break;
    case ElementKind::Barcode:
        if (e.rotationDeg == 90 || e.rotationDeg == 270) {
            // The symbol turns like a text: at 90 it reads from the bottom up.
            p.save();
            paintBarcode(p, turnFor(p, rect, e.rotationDeg), e.barcode, e.text, e.barcodeText,
                         e.barcodeOptions);
            p.restore();
            break;
        }
        paintBarcode(p, rect, e.barcode, e.text, e.barcodeText, e.barcodeOptions);
        break;
    }
}

} // namespace

QFont toQFont(const Font &font)
{
    QFont f(font.family);
    f.setPointSizeF(font.pointSize);
    f.setBold(font.bold);
    // A layout that asks for a heavy face gets the heavy face the program ships (DejaVu Sans
    // Bold Condensed) when the machine lacks it, not the regular face a fallback would give.
    if (font.family.compare(QLatin1String("Arial Black"), Qt::CaseInsensitive) == 0 &&
        !QFontDatabase::hasFamily(font.family)) {
        f.setFamily(QStringLiteral("DejaVu Sans"));
        f.setStretch(QFont::Condensed);
        f.setWeight(QFont::Bold);
    }
    // Without shaping the PDF holds "f" and "i", not the ligature, so its text searches as typed.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

void paintPage(QPainter &painter, const Page &page, double unitsPerMm)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const Element &e : page.elements)
        paintElement(painter, e, unitsPerMm);
    painter.restore();
}

void checkBarcodes(const Document &document)
{
    for (const Page &page : document.pages) {
        for (const Element &e : page.elements) {
            if (e.kind == ElementKind::Barcode)
                encodeBarcode(e.barcode, e.text, e.barcodeOptions);
        }
    }
}

} // namespace tarvo::report
