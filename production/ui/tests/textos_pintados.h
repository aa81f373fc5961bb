#pragma once

// The painted run of every text of a page, line by line: no text may run into the next one on
// its line. Measures with the report's fonts, so it needs the GUI application of the UI tests.

#include "framework/report/page_model.h"
#include "framework/report/text_metrics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace tarvo::production::testing {

inline void esperaTextosSeparados(const report::Page &pagina)
{
    std::map<long, std::vector<std::tuple<double, double, QString>>> linhas;
    for (const report::Element &e : pagina.elements) {
        if (e.kind != report::ElementKind::Text || e.text.trimmed().isEmpty())
            continue;
        const double largura = report::textWidthMm(e.text.trimmed(), e.font);
        const double inicio = e.align == report::Align::Right    ? e.xMm + e.widthMm - largura
                              : e.align == report::Align::Center ? e.xMm + (e.widthMm - largura) / 2
                                                                 : e.xMm;
        linhas[std::lround(e.yMm * 10)].emplace_back(inicio, inicio + largura, e.text);
    }
    for (auto &[y, textos] : linhas) {
        std::sort(textos.begin(), textos.end());
        for (std::size_t i = 1; i < textos.size(); ++i)
            EXPECT_LE(std::get<1>(textos[i - 1]), std::get<0>(textos[i]))
                << "y " << double(y) / 10.0 << ": \"" << std::get<2>(textos[i - 1]).toStdString()
                << "\" into \"" << std::get<2>(textos[i]).toStdString() << '"';
    }
}

} // namespace tarvo::production::testing
