#pragma once

// Fixed-width fills for fixed-layout files and text reports. Alignment "D" puts the fill after
// the text; any other alignment puts it before.

#include <QString>
#include <QVariant>

namespace tarvo {

QString Espacos(int count);
QString CompletaEspacos(const QVariant &value, int width, const QString &alignment);
QString CompletaPontos(const QVariant &value, int width, const QString &alignment);
QString CompletaCaracter(const QVariant &value, int width, const QString &alignment,
                         const QString &fill);
// Zero-filled number with "," and `decimals` digits; width counts the digits, the separator
// is extra; never cut; negative values count as 0; an unreadable value gives "!".
QString CompletaZeros(const QVariant &value, int width, int decimals);

} // namespace tarvo
