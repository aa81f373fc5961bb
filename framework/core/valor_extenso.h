#pragma once

// Numbers and money amounts in Brazilian Portuguese words, as documents state an amount in
// full. The spellings are those the printed forms have always carried ("tres", "milhao").

#include <QString>

namespace tarvo {

// The value in words, masculine, no currency words. Zero and negative values give "". Only the
// first 15 digits are read, so values from 10^15 up do not give their words.
QString NumeroPorExtenso(qint64 value);

// The amount, rounded to cents, in words with "real"/"reais" and "centavo"/"centavos", lower
// case. Zero gives ""; a negative amount gives only the words of its cents.
QString ValorPorExtenso(double amount);

} // namespace tarvo
