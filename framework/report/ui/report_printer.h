#pragma once

// Printing a laid-out report with no dialog: to the default printer or one named, in copies,
// on the paper size and orientation of the report's page setup.

#include "framework/report/page_model.h"

#include <QString>

class QPrinter;

namespace tarvo::report {

// An empty name prints to the default printer. Throws tarvo::Error when the printer is not
// known or cannot be started.
void printDocument(const Document &document, const QString &printerName = QString(),
                   int copies = 1);

// Prints on a printer the caller has set up (the print dialog's, or a PDF file for tests):
// takes the page layout from the document, keeps the printer's copy count and page range.
void printDocument(const Document &document, QPrinter &printer);

} // namespace tarvo::report
