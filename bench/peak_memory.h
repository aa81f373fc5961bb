#pragma once

// The process's resident memory as Linux counts it: the peak since the last reset (VmHWM) and
// now (VmRSS), in MB; a bench resets the peak before its rounds so that each measures its own.

#include <QByteArray>
#include <QFile>

#include <malloc.h>

namespace tarvo::bench {

inline double memoriaMb(const char *campo)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefixo = QByteArray(campo) + ':';
    for (const QByteArray &linha : status.readAll().split('\n'))
        if (linha.startsWith(prefixo))
            return linha.mid(prefixo.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

inline double memoriaAtualMb()
{
    return memoriaMb("VmRSS");
}

inline double picoMemoriaMb()
{
    return memoriaMb("VmHWM");
}

// Brings the peak down to what the process holds now, once the heap gave back what is free.
inline void zeraPicoMemoria()
{
    malloc_trim(0);
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

} // namespace tarvo::bench
