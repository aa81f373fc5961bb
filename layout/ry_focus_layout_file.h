#pragma once

// The workstation's file of customised window layouts, "layout_tela.json" in the program's
// home folder: one array, the version object first, then one window object per customised
// window holding only what differs from the window's design.

#include "layout/ry_focus_rtti_component.h"

#include <QJsonArray>

#include <optional>

namespace tarvo::layout {

class TRyFocusLayoutFile {
public:
    TRyFocusLayoutFile() = delete;

    // Beyond this the file is not a layout file: it is refused unread.
    static constexpr qint64 kMaxFileSize = 8 * 1024 * 1024;

    // "layout_tela.json" in the home folder.
    static QString DefaultFileName();

    // The window's saved layout (its name compared without regard to case), or nullptr.
    // Throws Error on a malformed file.
    static std::unique_ptr<TRyFocusRTTIComponent> LoadComponent(const QString &fileName,
                                                                const QString &windowName);
    // Stores the model as the window object of its name, replacing or appending.
    static void SaveComponent(const QString &fileName, const TRyFocusRTTIComponent &model);
    // Removes the window's object (a customisation equal to the design keeps no entry).
    static void RemoveComponent(const QString &fileName, const QString &windowName);

    // The parsed array; nullopt when the file is missing or empty. Read as UTF-8, else as
    // Windows-1252 (files of older versions).
    static std::optional<QJsonArray> ReadArray(const QString &fileName);
    static int IndexOfComponent(const QJsonArray &array, const QString &name);
    static int IndexOfVersion(const QJsonArray &array);

    // The array as the file keeps it: one line, ASCII with \u escapes, a line break at the end.
    static QByteArray FileText(const QJsonArray &array);

private:
    static void WriteArray(const QString &fileName, const QJsonArray &array);
};

} // namespace tarvo::layout
