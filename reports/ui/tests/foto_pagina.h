#pragma once

// The first page of a printed report as a picture, for looking at it (TARVO_PICTURES).

#include "framework/report/page_model.h"
#include "framework/report/page_painter.h"
#include "framework/testing/layout_check.h"

#include <QImage>
#include <QPainter>

namespace tarvo::reports::testing {

inline void fotoPagina(const report::Document &doc, const QString &nome)
{
    if (doc.pages.empty())
        return;
    const double px = 4.0;
    QImage img(int(doc.setup.widthMm * px), int(doc.setup.heightMm * px), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    report::paintPage(painter, doc.pages.front(), px);
    painter.end();
    tarvo::testing::salvaFoto(img, nome);
}

} // namespace tarvo::reports::testing
