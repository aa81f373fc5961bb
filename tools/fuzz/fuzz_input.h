#pragma once

// What the fuzz targets share: the input as bytes, as lines or as a file of a folder kept for
// the run, and a refusal (tarvo::Error) told apart from a fault (anything else ends the run).

#include "framework/core/errors.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdio>
#include <cstdint>

namespace tarvo::fuzz {

inline QByteArray bytesOf(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// The input written to `name` in the run's folder; its path (empty when it cannot be written).
inline QString fileOf(const QByteArray &bytes, const QString &name = QStringLiteral("entrada"))
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(name);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size())
        return {};
    return path;
}

// The first byte picks among `choices` (0 when the input is empty); the rest is the input.
inline int pick(QByteArray &bytes, int choices)
{
    if (bytes.isEmpty())
        return 0;
    const int choice = int(quint8(bytes.at(0))) % choices;
    bytes.remove(0, 1);
    return choice;
}

// TARVO_FUZZ_SHOW=1 prints each refusal and what a reader answered: what a seed runs into when
// it is run alone.
inline void show(const char *what, const QString &text)
{
    static const bool on = qEnvironmentVariableIsSet("TARVO_FUZZ_SHOW");
    if (on)
        fprintf(stderr, "%s: %s\n", what, text.toUtf8().constData());
}

template <typename F> void refusalAllowed(F &&read)
{
    try {
        read();
    } catch (const tarvo::Error &e) {
        show("recusa", e.message());
    }
}

} // namespace tarvo::fuzz
