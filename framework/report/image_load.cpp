/*
 * Reads a picture from a file and reports failure through a null image and an optional callback.
 */
#include "framework/report/image_load.h"

#include <QFileInfo>
#include <QImageReader>

namespace tarvo::report {

QImage loadImage(const QString &path, const ImageLoadFailed &onFailure)
{
    if (path.trimmed().isEmpty())
        return QImage();
    QString reason;
    QImage image;
    // Testing for the file first gives a missing one a Portuguese reason; errorString covers files
    // that exist but cannot be read.
    if (!QFileInfo::exists(path)) {
        reason = QStringLiteral("arquivo não encontrado");
    } else {
        QImageReader reader(path);
        image = reader.read();
        if (image.isNull())
            reason = reader.errorString();
    }
    // Calling an empty std::function would throw, hence the test.
    if (image.isNull() && onFailure)
        onFailure(path,
                  QStringLiteral("Não foi possível carregar a imagem %1: %2.").arg(path, reason));
    return image;
}

} // namespace tarvo::report
