#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tarvo {

// The folder (up to and including the last "\" or "/") and the file name of a path: folders
// typed on Windows and the local ones both. A path without a separator is all file name.
QStringList SeparaDiretorioArquivo(const QString &caminho);

// An outside file read whole, refused (Error naming the file and the limit) when it cannot be
// opened or is larger than `maior` bytes, so a wrong file chosen in a dialog cannot take the
// program's memory.
QByteArray LeArquivoAte(const QString &caminho, qint64 maior);

} // namespace tarvo
