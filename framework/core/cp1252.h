#pragma once

// Windows-1252, the code page of the stored scrambled values and of the fixed-layout files.
// Qt has no converter for it. The five bytes the code page leaves undefined (81 8D 8F 90 9D)
// map to the C1 controls of the same value, as Windows does, so every byte round-trips.

#include <QByteArray>
#include <QString>

namespace tarvo {

char16_t cp1252ToUnicode(unsigned char byte);
// The byte for a character, or -1 when the code page has none.
int unicodeToCp1252(char16_t ch);

QString fromCp1252(const QByteArray &bytes);
// Characters outside the code page become "?".
QByteArray toCp1252(const QString &text);

} // namespace tarvo
