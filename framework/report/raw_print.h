#pragma once

// Sends the bytes of a text print, untouched, to where the dot-matrix printer is: a file, a
// device (e.g. /dev/usb/lp0; names like "LPT1" are taken as paths as they are) or a raw print
// queue through `lp -o raw`.

#include <QByteArray>
#include <QString>

namespace tarvo::report {

class TextPrint;

struct RawDestination {
    enum class Kind { File, Device, Queue };
    Kind kind = Kind::File;
    QString target; // path, or queue name

    static RawDestination file(const QString &path) { return {Kind::File, path}; }
    static RawDestination device(const QString &path) { return {Kind::Device, path}; }
    static RawDestination queue(const QString &name) { return {Kind::Queue, name}; }
    // A configured printer path: under /dev/ or a port name ("LPT1") a device written in
    // place, anything else a file.
    static RawDestination forPath(const QString &path);
};

// Throws tarvo::Error with a message for the user when the bytes cannot be delivered.
void sendRaw(const QByteArray &bytes, const RawDestination &destination);
void sendRaw(const TextPrint &print, const RawDestination &destination);

} // namespace tarvo::report
