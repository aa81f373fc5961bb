#include "framework/report/pdf_output.h"

#include "framework/core/errors.h"
#include "framework/report/barcode_render.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>

namespace tarvo::report {

namespace {

constexpr int kDpi = 300;

QFont qfontOf(const Font &font)
{
    QFont f(font.family);
    f.setPointSizeF(font.pointSize);
    f.setBold(font.bold);
    // Without shaping the PDF holds "f" and "i", not the ligature, so its text searches as typed.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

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

void paintElement(QPainter &p, const Element &e, double unit)
{
    const QRectF rect(e.xMm * unit, e.yMm * unit, e.widthMm * unit, e.heightMm * unit);
    switch (e.kind) {
    case ElementKind::Text: {
        p.setFont(qfontOf(e.font));
        p.setPen(Qt::black);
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
        if (!e.image.isNull())
            p.drawImage(rect, e.image);
        break;
    case ElementKind::Barcode:
        paintBarcode(p, rect, e.barcode, e.text);
        break;
    }
}

} // namespace

void writePdf(const Document &document, const QString &path, const QString &title)
{
    // Bad barcode data is refused before any file is touched.
    for (const Page &page : document.pages) {
        for (const Element &e : page.elements) {
            if (e.kind == ElementKind::Barcode)
                encodeBarcode(e.barcode, e.text);
        }
    }
    const QString temporary = path + QStringLiteral(".tmp");
    QFile::remove(temporary);
    {
        QPdfWriter writer(temporary);
        writer.setResolution(kDpi);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Tarvo"));
        const QPageSize size(QSizeF(document.setup.widthMm, document.setup.heightMm),
                             QPageSize::Millimeter);
        writer.setPageLayout(
            QPageLayout(size, QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter));
        QPainter painter;
        if (!painter.begin(&writer))
            throw Error(QStringLiteral("Não foi possível gerar o arquivo PDF \"%1\".").arg(path));
        painter.setRenderHint(QPainter::Antialiasing);
        const double unit = kDpi / 25.4;
        bool first = true;
        for (const Page &page : document.pages) {
            if (!first)
                writer.newPage();
            first = false;
            for (const Element &e : page.elements)
                paintElement(painter, e, unit);
        }
        painter.end();
    }
    QFile::remove(path);
    if (!QFileInfo::exists(temporary) || !QFile::rename(temporary, path)) {
        QFile::remove(temporary);
        throw Error(QStringLiteral("Não foi possível gerar o arquivo PDF \"%1\".").arg(path));
    }
}

} // namespace tarvo::report
