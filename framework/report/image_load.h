#pragma once

// Pictures a report prints from files (a company's logo): a file that is missing or cannot be
// read leaves the picture out and tells the caller why, so that the print goes on.

#include <QImage>
#include <QString>

#include <functional>

namespace tarvo::report {

// Called with the path and a message for the user ("Não foi possível carregar a imagem ...").
using ImageLoadFailed = std::function<void(const QString &path, const QString &message)>;

// The picture at `path`, or a null image after calling `onFailure` (when given). An empty
// path is no picture and no failure.
QImage loadImage(const QString &path, const ImageLoadFailed &onFailure);

} // namespace tarvo::report
