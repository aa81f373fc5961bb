#pragma once

// A header line's value as a printed page shows it: the text on the label's line just after it.

#include "framework/report/page_model.h"

#include <QString>

#include <cmath>

namespace tarvo::invoicing::testing {

// The text printed on the label's line after it (within 30 mm), empty if none.
inline QString aoLado(const report::Page &page, const QString &rotulo)
{
    for (const report::Element &r : page.elements)
        if (r.kind == report::ElementKind::Text && r.text == rotulo)
            for (const report::Element &e : page.elements)
                if (e.kind == report::ElementKind::Text && std::abs(e.yMm - r.yMm) < 0.01 &&
                    e.xMm > r.xMm && e.xMm < r.xMm + 30)
                    return e.text;
    return {};
}

} // namespace tarvo::invoicing::testing
