#pragma once

// The program's Brazilian locale, whatever the machine's: for collation, day and month names.
// Numbers are read with TextoParaValor (number_text.h) and written with formatFloat
// (format_float.h), never through a locale.

#include <QLocale>

namespace tarvo {

const QLocale &localeBrasil();

} // namespace tarvo
