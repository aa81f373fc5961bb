#pragma once

// Pages as pictures for a person to look at. When TARVO_PAGE_IMAGES names a folder, every
// document that is dumped (page_dump.h) or previewed is also written there, one PNG a page at
// 6 px/mm (about 150 dpi): "<folder>/<name>-<page>.png". The name is the running test's
// (the application's "tarvoTestName" property, set by the test mains), else "paginas"; a
// second, different document under the same name gets "<name>-d2-<page>.png", and so on.
// Without the variable nothing is written.

#include "framework/report/page_model.h"

#include <QImage>

namespace tarvo::report {

void writePageImagesWhenAsked(const Document &document);

// One page painted on white at `pixelsPerMm`.
QImage pageImage(const Document &document, std::size_t page, double pixelsPerMm);

} // namespace tarvo::report
