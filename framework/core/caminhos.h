#pragma once

#include <QString>
#include <QStringList>

namespace tarvo {

// The folder (up to and including the last "\" or "/") and the file name of a path: folders
// typed on Windows and the local ones both. A path without a separator is all file name.
QStringList SeparaDiretorioArquivo(const QString &caminho);

} // namespace tarvo
