#pragma once

// Decimal texts of doubles as the number routines need them: the value's shortest decimal
// text with at most 15 significant digits (so 2.675 * 100 reads 267.5, not 267.4999...), and
// rounding of that text half away from zero to a number of decimals.

#include <QString>

namespace tarvo {

struct DecimalParts {
    bool negative = false;
    QString integer;  // digits without leading zeros; empty for a zero integer part
    QString fraction; // digits, exactly the requested count when rounded
};

// Shortest text, "." as decimal separator, no exponent, no trailing zeros: "267.5", "-0.001".
QString shortestDecimalText(double value);

// The value's 15-digit text rounded half away from zero to `decimals` fraction digits.
DecimalParts roundedDecimal(double value, int decimals);

// A decimal text ("-12.5", "1234", ".5"; "." as decimal separator, no thousands, no exponent)
// rounded half away from zero to `decimals` fraction digits by its digits, never through a
// double; false when the text is not such a number.
bool roundedDecimalText(const QString &text, int decimals, DecimalParts &parts);

// Reads a text with "." as decimal separator (no thousands); false when it is not a number.
bool parseDecimal(const QString &text, double &value);

} // namespace tarvo
