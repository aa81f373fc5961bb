#pragma once

// Writes a laid-out report as a PDF file (under a temporary name, renamed when complete).

#include "framework/report/page_model.h"

#include <QString>

namespace tarvo::report {

// Throws tarvo::Error with a message for the user when the file cannot be written.
void writePdf(const Document &document, const QString &path, const QString &title = QString());

} // namespace tarvo::report
