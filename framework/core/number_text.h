#pragma once

// Conversions between numbers and their Brazilian texts, and the truncations built on them.

#include <QString>

#include <optional>

namespace tarvo {

// The one reader of number texts, typed or shown. Blanks at the ends aside, "," is the decimal
// separator and "." groups thousands ("1.234" is 1234, "1.234,5" 1234.5). With no comma, a
// single "." that does not group thousands is read as a decimal point ("2.5", "10.0"). Throws
// ConversionError when the text is not a number ("", ",", "1,2,3", "1.23,4").
double TextoParaValor(const QString &text);
// The same for what the user typed: nullopt when blank or not a number.
std::optional<double> ValorDigitado(const QString &text);

// "," → "." for number literals; a blank text becomes "0".
QString ValorParaSQL(const QString &text);
QString VirgulaParaPonto(const QString &text);
QString PontoParaVirgula(const QString &text);
// Formatted document numbers to bare characters: removes . - / , and backslash.
QString RetiraPontuacao(const QString &text);

// Cuts (never rounds) the value's shortest text to `decimals` digits.
double TruncaDecimais(double value, int decimals);
// Whole thousands, after rounding to cents; values up to 999.99 in absolute value unchanged.
double TruncaMilhar(double value);
// Rounds to cents, then drops them.
double TruncaCentavos(double value);
// Daily late-payment interest: rate / 30 / 100 x value, rounded to cents.
double CalculaJurosDiario(double value, double monthlyRatePercent);

bool EhNumeroInteiro(const QString &text);
// An integer n with from <= n < to (every caller passes 1000 and 9999).
int NumeroAleatorio(int from, int to);

} // namespace tarvo
