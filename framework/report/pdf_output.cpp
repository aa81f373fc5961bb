#include "framework/report/pdf_output.h"

#include "framework/core/errors.h"
#include "framework/report/page_painter.h"

#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace tarvo::report {

namespace {

constexpr int kDpi = 300;

} // namespace

void writePdf(const Document &document, const QString &path, const QString &title)
{
    // Qt 6 renders text on any thread (QFontDatabase::supportsThreadedFontRendering was true
    // from Qt 5 on and is gone since), and QPainter may paint a PDF off the GUI thread, so a
    // workstation's thread writes its own.

    // Bad barcode data is refused before any file is touched.
    checkBarcodes(document);
    const QString temporary = path + QStringLiteral(".tmp");
    QFile::remove(temporary);
    // Prints carry customers' documents and addresses: the file is its owner's only from its
    // first byte (the writer keeps the permissions of the file it truncates).
    {
        QFile vazio(temporary);
        if (!vazio.open(QIODevice::WriteOnly) ||
            !vazio.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            throw Error(QStringLiteral("Não foi possível gerar o arquivo PDF \"%1\".").arg(path));
    }
    {
        QPdfWriter writer(temporary);
        writer.setResolution(kDpi);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Tarvo"));
        const QPageSize size(QSizeF(document.setup.widthMm, document.setup.heightMm),
                             QPageSize::Millimeter);
        writer.setPageLayout(
            QPageLayout(size, QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter));
        QPainter painter;
        if (!painter.begin(&writer))
            throw Error(QStringLiteral("Não foi possível gerar o arquivo PDF \"%1\".").arg(path));
        const double unit = kDpi / 25.4;
        bool first = true;
        for (const Page &page : document.pages) {
            if (!first)
                writer.newPage();
            first = false;
            paintPage(painter, page, unit);
        }
        painter.end();
    }
    QFile::remove(path);
    if (!QFileInfo::exists(temporary) || !QFile::rename(temporary, path)) {
        QFile::remove(temporary);
        throw Error(QStringLiteral("Não foi possível gerar o arquivo PDF \"%1\".").arg(path));
    }
}

} // namespace tarvo::report
