#include "framework/report/ry_pdf.h"

#include "framework/core/errors.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

#include <qpdf/qpdf-c.h>

#include <memory>
#include <utility>
#include <vector>

namespace tarvo::report {

namespace {

TRyPDF::Opener &opener()
{
    static TRyPDF::Opener replaced;
    return replaced;
}

QString absolutePath(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool listsPath(const QStringList &parts, const QString &path)
{
    const QString wanted = absolutePath(path);
    for (const QString &part : parts) {
        if (absolutePath(part) == wanted)
            return true;
    }
    return false;
}

Error notJoined(const QString &what, const QString &path)
{
    return Error(QStringLiteral("Não foi possível %1 o arquivo PDF \"%2\"; os arquivos não "
                                "foram juntados.")
                     .arg(what, QDir::toNativeSeparators(path)));
}

// qpdf's C interface: its C++ headers (qpdf 11) do not compile with clang 14 under C++20.
struct QpdfCleanup {
    void operator()(_qpdf_data *data) const { qpdf_cleanup(&data); }
};
using QpdfHandle = std::unique_ptr<_qpdf_data, QpdfCleanup>;

// Whether a call failed. The error is taken off the handle (the caller reports it in its own
// words), or qpdf would print it when the handle is freed.
bool failed(qpdf_data data, QPDF_ERROR_CODE code)
{
    if ((code & (QPDF_ERRORS)) == 0)
        return false;
    while (qpdf_has_error(data) != QPDF_FALSE)
        qpdf_get_error(data);
    return true;
}

QpdfHandle newHandle()
{
    QpdfHandle handle(qpdf_init());
    // Failures come back as codes and are reported by the caller; nothing goes to stderr.
    qpdf_silence_errors(handle.get());
    qpdf_set_suppress_warnings(handle.get(), QPDF_TRUE);
    return handle;
}

QpdfHandle readPart(const QString &path)
{
    QpdfHandle part = newHandle();
    // A part that needs repair (a half-written file, say) is refused rather than patched up.
    qpdf_set_attempt_recovery(part.get(), QPDF_FALSE);
    if (failed(part.get(), qpdf_read(part.get(), QFile::encodeName(path).constData(), nullptr)) ||
        qpdf_get_num_pages(part.get()) < 0)
        throw notJoined(QStringLiteral("ler"), path);
    return part;
}

QByteArray mergedBytes(const std::vector<QpdfHandle> &sources, const QStringList &parts,
                       const QString &outputPath)
{
    QpdfHandle merged = newHandle();
    if (failed(merged.get(), qpdf_empty_pdf(merged.get())))
        throw notJoined(QStringLiteral("gravar"), outputPath);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        qpdf_data source = sources[size_t(i)].get();
        const int pages = qpdf_get_num_pages(source);
        for (int page = 0; page < pages; ++page) {
            const qpdf_oh handle = qpdf_get_page_n(source, size_t(page));
            if (handle == 0 ||
                failed(merged.get(), qpdf_add_page(merged.get(), source, handle, QPDF_FALSE)))
                throw notJoined(QStringLiteral("ler"), parts[i]);
        }
    }
    // The sources stay open until here: qpdf copies their pages while it writes.
    if (failed(merged.get(), qpdf_init_write_memory(merged.get())))
        throw notJoined(QStringLiteral("gravar"), outputPath);
    // An empty document starts at 1.3; keep the parts' own version.
    qpdf_set_minimum_pdf_version(merged.get(), qpdf_get_pdf_version(sources.front().get()));
    if (failed(merged.get(), qpdf_write(merged.get())))
        throw notJoined(QStringLiteral("gravar"), outputPath);
    return QByteArray(reinterpret_cast<const char *>(qpdf_get_buffer(merged.get())),
                      qsizetype(qpdf_get_buffer_length(merged.get())));
}

} // namespace

void mergePdfFiles(const QStringList &parts, const QString &outputPath)
{
    if (parts.isEmpty())
        throw Error(QStringLiteral("Nenhum arquivo PDF foi informado para juntar."));
    std::vector<QpdfHandle> sources;
    sources.reserve(size_t(parts.size()));
    for (const QString &part : parts)
        sources.push_back(readPart(part));
    const QByteArray bytes = mergedBytes(sources, parts, outputPath);

    QSaveFile file(outputPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw notJoined(QStringLiteral("gravar"), outputPath);
}

PdfMergeResult TRyPDF::JuntaPDF(const QString &outputName, const QStringList &parts,
                                const QString &outputFolder)
{
    PdfMergeResult result;
    result.path = QDir(outputFolder).filePath(outputName);
    // A file left from an earlier run must not pass for this run's result, unless it is
    // itself one of the parts (it is then replaced once the merge is written).
    if (!listsPath(parts, result.path))
        QFile::remove(result.path);
    mergePdfFiles(parts, result.path);

    // Only now are the parts expendable; a path listed twice is simply gone the second time.
    for (const QString &part : parts) {
        if (!listsPath({result.path}, part))
            QFile::remove(part);
    }
    const QUrl url = QUrl::fromLocalFile(absolutePath(result.path));
    result.opened = opener() ? opener()(url) : QDesktopServices::openUrl(url);
    return result;
}

bool TRyPDF::PDFtkInstalado()
{
    // The merge is built into the program; a library that answers with its version is there.
    const char *version = qpdf_get_qpdf_version();
    return version != nullptr && *version != 0;
}

void TRyPDF::setOpener(Opener replacement)
{
    opener() = std::move(replacement);
}

} // namespace tarvo::report
