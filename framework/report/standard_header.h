#pragma once

// What every report shares: its fonts and its page header (the system's name, the company,
// the date and time it was printed, "Página X de Y" and the report's titles).

#include "framework/report/band_report.h"

#include <QDateTime>
#include <QString>

namespace tarvo::report {

// The proportional face of the reports, at `points`.
Font reportFont(double points, bool bold = false);
// The fixed-width face of the columned reports ("Courier New" in the layouts).
Font fixedFont(double points, bool bold = false);

struct StandardHeader {
    QString empresa;   // the company's name
    QString titulo;    // the report's title
    QString titulo2;   // a second title line (the filter), empty for none
    QDateTime emissao; // when the report was issued
};

// The standard page-number text: "Página 2 de 5".
QString pageOfPagesPattern();

// Fills `band` (a page header) with the standard header across `widthMm`, from its top, and
// returns the height the header takes; the report adds its column titles below it.
double putStandardHeader(Band &band, double widthMm, const StandardHeader &header);

} // namespace tarvo::report
