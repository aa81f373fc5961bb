#pragma once

// Files that travel inside the program, put on disk: data resources of the Qt resource system
// under ":/recursos/<name>". Only data travels this way; no program is ever written out to be
// run. No operation shows a message: each answers false and the caller decides what to say.

#include <QString>

namespace tarvo {

class TRyResources {
public:
    TRyResources() = delete;

    // ":/recursos/<name>".
    static QString ResourcePath(const QString &name);
    // Writes the resource to the file (replacing it); whether the file exists afterwards.
    // False, and no file, for a resource the program does not carry.
    static bool ExtractResource(const QString &name, const QString &file);
    // The resource into folder/file. A name ending ".zip" (exactly that case) is written as
    // folder/temp_<file>, unpacked into the folder (entries not newer than the files there left
    // alone) and the temporary copy removed. Another name: when the file exists, it is rewritten
    // only when its content differs from the resource's (an unchanged file keeps its date);
    // when it does not, the folder is made and the file written. True when the file is in place
    // and no temporary copy is left.
    static bool ExtractToFolder(const QString &name, const QString &folder, const QString &file);
    // The file's MD5 as 32 upper-case hexadecimal characters; throws Error when it cannot be
    // read.
    static QString FileMD5(const QString &file);
    // Whether the folder exists at the end (made with its parents when missing).
    static bool ForceFolders(const QString &folder);
};

} // namespace tarvo
