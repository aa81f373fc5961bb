#pragma once

// Plain text logs: one entry per call, each closed by a line of dashes, appended to the file.

#include <QString>

namespace tarvo {

class TRyLogRegister {
public:
    TRyLogRegister() = delete;

    // Appends text as one line and then a line of 86 "-" to folder/fileName, creating the
    // folder (one level only) and the file when missing. Throws tarvo::Error when the file
    // cannot be written.
    static void WriteLog(const QString &text, const QString &folder, const QString &fileName);
};

} // namespace tarvo
