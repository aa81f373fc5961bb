#pragma once

#include <QString>

namespace tarvo {

// The program's home folder: KELM.INI, the log folders, the registry store, generated files
// and the embedded database live here. Chosen by --home, TARVO_HOME or
// ~/.local/share/tarvo, in that order; created on first use.
QString homeFolder();
void setHomeFolder(const QString &path);

// Absolute path of a file or folder inside the home folder.
QString homePath(const QString &relative);

} // namespace tarvo
