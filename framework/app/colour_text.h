#pragma once

// Colours stored as text in user records: a colour identifier of the older program
// ("clBtnFace", "clNavy"; any case) or a number of its colour value (decimal, or hexadecimal
// after "$" or "0x"), whose bytes are blue, green, red from high to low, with the high byte
// 0xFF marking a system colour.

#include <QString>

namespace tarvo::app {

// The colour as an 0xAARRGGBB value (opaque). System colours take the usual desktop values.
// An empty text, "clNone" and "clDefault" give 0: no colour chosen. Throws ConversionError
// for a text that is neither an identifier nor a number.
quint32 colourFromText(const QString &text);

} // namespace tarvo::app
