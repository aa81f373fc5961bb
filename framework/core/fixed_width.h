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


// The printf-style fields of the text layouts, in the Brazilian form whatever the machine's
// locale; none of them ever cuts its text.
// "%Ns" (width > 0: spaces before) and "%-Ns" (width < 0: spaces after).
QString FormatoTexto(const QString &text, int width);
// "%W.Dn": thousands grouped with "." and D decimals after ",", right-aligned in W.
QString FormatoNumero(double value, int width, int decimals);
// A fixed N.D field: D decimals after the decimal comma, no grouping, right-aligned in N.
QString FormatoFixo(double value, int width, int decimals);

} // namespace tarvo
