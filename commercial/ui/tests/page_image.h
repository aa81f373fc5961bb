#pragma once

// Pictures of the windows and printed pages the tests drive, for a person to look at: kept
// only in the folder TARVO_PICTURES names, never beside the test binary.

#include "framework/report/page_model.h"
#include "framework/report/page_painter.h"
#include "framework/testing/layout_check.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

namespace tarvo::testing {

// Saves a page of a laid-out report as "<name>.png"; false when the report has no such page.
inline bool salvaPaginaPng(const report::Document &doc, const QString &name, int page = 0)
{
    if (doc.pages.size() <= size_t(page))
        return false;
    const double pixelsPerMm = 4.0;
    QImage image(int(doc.setup.widthMm * pixelsPerMm), int(doc.setup.heightMm * pixelsPerMm),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    report::paintPage(painter, doc.pages.at(size_t(page)), pixelsPerMm);
    painter.end();
    salvaFoto(image, name);
    return true;
}

// The window as it shows its data, checked on a clerk's two screens (its pictures at each are
// kept as "<name>-1280.png" and "<name>-1366.png").
inline void confereJanela(QWidget *window, const QString &name)
{
    QCoreApplication::processEvents();
    expectFitsClerkScreens(window, name);
}

} // namespace tarvo::testing
