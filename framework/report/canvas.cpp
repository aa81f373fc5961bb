/*
 * Builds a Document from drawing calls given in millimetres. The drawing methods fill an Element
 * and pass it to add, which stores it on the last page, so starting a new page closes the earlier
 * ones to further drawing calls. They return the stored element, so that a caller can set what the
 * parameters do not cover, such as a rotation. takeDocument hands over the pages and leaves the
 * canvas ready for another document.
 */
#include "framework/report/canvas.h"

#include "framework/report/text_metrics.h"

#include <utility>

namespace tarvo::report {

Canvas::Canvas(PageSetup setup)
{
    doc_.setup = setup;
}

void Canvas::newPage()
{
    doc_.pages.emplace_back();
}

namespace {

Element rectangle(ElementKind kind, double xMm, double yMm, double widthMm, double heightMm)
{
    Element e;
    e.kind = kind;
    e.xMm = xMm;
    e.yMm = yMm;
    e.widthMm = widthMm;
    e.heightMm = heightMm;
    return e;
}

} // namespace

// The reference points into the page's vector. The next element added to that page may move the
// vector's storage, so use the reference at once and do not keep it.
Element &Canvas::add(Element element)
{
    if (doc_.pages.empty())
        newPage();
    auto &elements = doc_.pages.back().elements;
    elements.push_back(std::move(element));
    return elements.back();
}

// A height of zero or less counts as none given: a 9 pt font then gets 9 * 0.3528 * 1.25, about
// 3.97 mm.
Element &Canvas::text(double xMm, double yMm, const QString &text, const Font &font, Align align,
                      double widthMm, double heightMm)
{
    Element e;
    e.kind = ElementKind::Text;
    e.xMm = xMm;
    e.yMm = yMm;
    e.widthMm = widthMm;
    // Without a height the text gets one line of its font (1 pt = 0.3528 mm, plus leading).
    e.heightMm = heightMm > 0.0 ? heightMm : font.pointSize * 0.3528 * 1.25;
    e.text = text;
    e.font = font;
    e.align = align;
    return add(std::move(e));
}

Element &Canvas::line(double x1Mm, double y1Mm, double x2Mm, double y2Mm, double penMm)
{
    Element e;
    e.kind = ElementKind::Line;
    e.xMm = x1Mm;
    e.yMm = y1Mm;
    // The size holds the signed run to the end point: a line from x = 50 to x = 10 stores a width
    // of -40.
    e.widthMm = x2Mm - x1Mm;
    e.heightMm = y2Mm - y1Mm;
    e.penMm = penMm;
    return add(std::move(e));
}

Element &Canvas::box(double xMm, double yMm, double widthMm, double heightMm, double penMm)
{
    Element e = rectangle(ElementKind::Box, xMm, yMm, widthMm, heightMm);
    e.penMm = penMm;
    return add(std::move(e));
}

Element &Canvas::shade(double xMm, double yMm, double widthMm, double heightMm, const QColor &fill)
{
    Element e = rectangle(ElementKind::Shade, xMm, yMm, widthMm, heightMm);
    e.fill = fill;
    return add(std::move(e));
}

Element &Canvas::image(double xMm, double yMm, double widthMm, double heightMm, const QImage &image)
{
    Element e = rectangle(ElementKind::Image, xMm, yMm, widthMm, heightMm);
    e.image = image;
    return add(std::move(e));
}

// The data is stored as given, neither encoded nor checked, so unsuitable data raises no error
// here.
Element &Canvas::barcode(double xMm, double yMm, double widthMm, double heightMm, BarcodeType type,
                         const QString &data)
{
    Element e = rectangle(ElementKind::Barcode, xMm, yMm, widthMm, heightMm);
    e.barcode = type;
    e.text = data;
    return add(std::move(e));
}

Element &Canvas::textOnBaseline(double xMm, double baselineMm, const QString &text,
                                const Font &font)
{
    // A box exactly one line of the font high, so the vertically centred text has its
    // baseline one ascent below the box's top.
    const double ascent = ascentMm(font);
    // The parameter named text hides the method, hence this->. With a baseline at 100, an ascent
    // of 3 and a descent of 1, the box starts at 97 and is 4 high.
    Element &e = this->text(xMm, baselineMm - ascent, text, font, Align::Left, 0.0,
                            ascent + descentMm(font));
    return e;
}

Document Canvas::takeDocument()
{
    Document d = std::move(doc_);
    // A fresh Document gives the canvas a definite empty state after the move, with pageNumber()
    // back at 0. It also resets the setup, which is then copied back from d.
    doc_ = Document();
    doc_.setup = d.setup;
    return d;
}

} // namespace tarvo::report
