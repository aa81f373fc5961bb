#pragma once

// Paints the pages of the page model. The PDF file, the preview window and the printer all
// draw through here, so what is previewed is what is printed.

#include "framework/report/page_model.h"

#include <QFont>

class QPainter;

namespace tarvo::report {

QFont toQFont(const Font &font);

// `unitsPerMm`: device units per millimetre of the painter (e.g. 300 dpi / 25.4); the painter's
// origin is the page's top-left corner.
void paintPage(QPainter &painter, const Page &page, double unitsPerMm);

// Throws tarvo::Error for the first barcode whose data cannot be encoded, before any output
// is started.
void checkBarcodes(const Document &document);

} // namespace tarvo::report
