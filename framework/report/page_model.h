#pragma once

// What a laid-out report is: pages of elements placed in millimetres from the page's top-left
// corner. Every output (PDF, page dump, preview) reads only this.

#include "framework/report/chart.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <memory>
#include <vector>

namespace tarvo::report {

enum class Orientation { Portrait, Landscape };

struct PageSetup {
    double widthMm = 210.0;
    double heightMm = 297.0;
    double leftMm = 10.0;
    double topMm = 10.0;
    double rightMm = 10.0;
    double bottomMm = 10.0;

    static PageSetup a4(Orientation orientation = Orientation::Portrait);
    // Labels and other paper of the caller's own size.
    static PageSetup custom(double widthMm, double heightMm);
    PageSetup &margins(double left, double top, double right, double bottom);

    double contentWidthMm() const { return widthMm - leftMm - rightMm; }
};

enum class Align { Left, Center, Right };

struct Font {
    QString family = QStringLiteral("DejaVu Sans");
    double pointSize = 9.0;
    bool bold = false;
    QColor colour = QColor(Qt::black);
};

// Barcode is reserved for the zint renderer; the layout carries it like any element.
enum class ElementKind { Text, Line, Box, Shade, Image, Barcode };

// Symbologies the barcode renderer draws (element text = the data to encode).
enum class BarcodeType { Code128, Ean13, Gs1_128, Interleaved2of5, Qr };

// What some prints require of their symbols beyond the data (the fiscal manifests' QR and key).
struct BarcodeOptions {
    // QR error-correction level: 0 leaves it to the encoder, 1 L, 2 M, 3 Q, 4 H.
    int qrErrorCorrection = 0;
    // QR: the data encoded as UTF-8 bytes preceded by the byte-order mark.
    bool utf8ByteOrderMark = false;
    // Code 128 entirely in set C: only an even count of digits is accepted.
    bool code128SetC = false;
};

struct Element {
    ElementKind kind = ElementKind::Text;
    double xMm = 0.0;
    double yMm = 0.0;
    double widthMm = 0.0; // text: the box the alignment works in (0 = as wide as the text)
    double heightMm = 0.0;
    QString text;
    Font font;
    Align align = Align::Left;
    double penMm = 0.2;                  // lines and boxes
    QColor fill = QColor(230, 230, 230); // shaded rectangles
    QImage image;
    BarcodeType barcode = BarcodeType::Code128;
    bool barcodeText = true; // barcodes: the readable line under the bars
    BarcodeOptions barcodeOptions;
    // Texts and barcodes turned counter-clockwise: 270 reads from the top down, 90 from the
    // bottom up. The element's box is the room the turned element takes (a text: width = one
    // line, height = its run; a barcode: width = the bars' height, height = the symbol's run).
    int rotationDeg = 0;
    // Image elements drawn from a chart: the data, dumped in place of the size; the image is
    // filled by report::drawCharts (framework/report/ui) before a preview or print.
    std::shared_ptr<const Chart> chart;
};

struct Page {
    std::vector<Element> elements;
};

struct Document {
    PageSetup setup;
    std::vector<Page> pages;
};

QString kindName(ElementKind kind);

} // namespace tarvo::report
