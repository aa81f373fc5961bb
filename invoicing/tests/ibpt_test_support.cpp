#include "ibpt_test_support.h"

#include <QFile>
#include <QTemporaryDir>

#include <zip.h>

#include <memory>
#include <stdexcept>

namespace tarvo::invoicing::testing {

void MakeZip(const QString &path, const QList<QPair<QString, QByteArray>> &entries)
{
    int error = 0;
    zip_t *archive =
        zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        throw std::runtime_error("zip_open");
    for (const auto &entry : entries) {
        // The buffers stay alive until zip_close, which reads them.
        zip_source_t *source = zip_source_buffer(archive, entry.second.constData(),
                                                 zip_uint64_t(entry.second.size()), 0);
        if (!source || zip_file_add(archive, entry.first.toUtf8().constData(), source,
                                    ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(source);
            zip_discard(archive);
            throw std::runtime_error("zip_file_add");
        }
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        throw std::runtime_error("zip_close");
    }
}

QByteArray ZipBytes(const QList<QPair<QString, QByteArray>> &entries)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pacote.zip"));
    MakeZip(path, entries);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("zip read");
    return file.readAll();
}

} // namespace tarvo::invoicing::testing
