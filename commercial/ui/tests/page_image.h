#pragma once

// Saves the first page of a laid-out report as a PNG beside the test binary, to look at.

#include "framework/report/page_model.h"
#include "framework/report/page_painter.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>

namespace tarvo::testing {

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
    return image.save(QDir(QCoreApplication::applicationDirPath()).filePath(name));
}

} // namespace tarvo::testing
