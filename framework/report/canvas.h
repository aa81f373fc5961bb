#pragma once

// The code-driven canvas: "print this text at x, y mm" on the current page. The band layout
// draws through it too, so both kinds of report end in the same Document.

#include "framework/report/page_model.h"

namespace tarvo::report {

class Canvas {
public:
    explicit Canvas(PageSetup setup = PageSetup::a4());

    const PageSetup &setup() const { return doc_.setup; }
    // Starts a page; drawing before the first call starts page 1 by itself.
    void newPage();
    int pageNumber() const { return static_cast<int>(doc_.pages.size()); }

    Element &text(double xMm, double yMm, const QString &text, const Font &font = Font(),
                  Align align = Align::Left, double widthMm = 0.0, double heightMm = 0.0);
    Element &line(double x1Mm, double y1Mm, double x2Mm, double y2Mm, double penMm = 0.2);
    Element &box(double xMm, double yMm, double widthMm, double heightMm, double penMm = 0.2);
    Element &shade(double xMm, double yMm, double widthMm, double heightMm,
                   const QColor &fill = QColor(230, 230, 230));
    Element &image(double xMm, double yMm, double widthMm, double heightMm, const QImage &image);
    // The symbol of `data` filling the box (QR keeps its square shape).
    Element &barcode(double xMm, double yMm, double widthMm, double heightMm, BarcodeType type,
                     const QString &data);
    // A text whose baseline sits at `baselineMm`, as when typing on a line of the paper.
    Element &textOnBaseline(double xMm, double baselineMm, const QString &text,
                            const Font &font = Font());
    Element &add(Element element);

    Document &document() { return doc_; }
    Document takeDocument();

private:
    Document doc_;
};

} // namespace tarvo::report
