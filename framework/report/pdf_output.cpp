#include "framework/report/pdf_output.h"

#include "framework/core/errors.h"
#include "framework/report/page_painter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QScopeGuard>
#include <QUuid>

#include <filesystem>
#include <system_error>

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
    // A temporary name of this write's own, made new: two workstations writing the same boleto
    // into a shared folder must not write into, or remove, one file.
    const QFileInfo target(path);
    const QString temporary = QDir(target.absolutePath())
                                  .filePath(QStringLiteral(".%1.%2.tmp")
                                                .arg(target.fileName(),
                                                     QUuid::createUuid().toString(
                                                         QUuid::WithoutBraces)));
    // Prints carry customers' documents and addresses: the file is its owner's only from its
    // first byte (the writer keeps the permissions of the file it truncates).
    {
        QFile vazio(temporary);
        if (!vazio.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
            !vazio.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            throw Error(QStringLiteral("Não foi possível gerar o arquivo PDF \"%1\".").arg(path));
    }
    // Removed on any way out before the rename (a painter that cannot start, a throw).
    auto descarta = qScopeGuard([&temporary] { QFile::remove(temporary); });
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
    // Put in place in one step over any earlier file: a reader never finds the name missing, and
    // of two writers at once the later one's file stays.
    std::error_code ec;
    if (QFileInfo::exists(temporary))
        std::filesystem::rename(std::filesystem::path(temporary.toStdU16String()),
                                std::filesystem::path(path.toStdU16String()), ec);
    else
        ec = std::make_error_code(std::errc::no_such_file_or_directory);
    if (ec)
        throw Error(QStringLiteral("Não foi possível gerar o arquivo PDF \"%1\".").arg(path));
    descarta.dismiss();
}

} // namespace tarvo::report
