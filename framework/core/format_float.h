#pragma once

// Number texts in the Brazilian form ("," decimals, "." thousands) whatever the machine's
// locale, with the masks the screens, reports and files use: "#,##0.00", "0.###",
// "###,##0.000", "0.00##". Mask rules: "0" a digit always shown, "#" a digit shown when
// significant, the first "." the decimal point, a "," among the integer placeholders turns on
// thousands grouping, text in quotes and any other character is copied; up to three sections
// separated by ";" for positive, negative and zero values. Rounding is half away from zero
// on the value's 15-digit decimal text.

#include <QString>

namespace tarvo {

QString formatFloat(const QString &mask, double value);
// The value with `decimals` fraction digits, thousands grouped ("1.234,50") or not ("1234,50").
QString formatFloat(double value, int decimals, bool thousands = true);

// The figures of printed documents (order prints, picking lists), thousands grouped:
// quantities with three decimals ("2,500", "1.250,000"), amounts with two ("24,90").
QString QuantidadeImpressa(double value);
QString ValorImpresso(double value);

// Shortest decimal text with "," as separator (at most 15 significant digits): "2,5", "-3".
QString floatToText(double value);

} // namespace tarvo
