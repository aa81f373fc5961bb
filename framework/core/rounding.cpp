#include "framework/core/rounding.h"

#include "framework/core/decimal_text.h"
#include "framework/core/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace tarvo {

namespace {

double powerOfTen(int decimals)
{
    double f = 1;
    for (int i = 0; i < decimals; ++i)
        f *= 10;
    for (int i = 0; i > decimals; --i)
        f /= 10;
    return f;
}

double throughText(double value)
{
    double out = 0;
    if (!std::isfinite(value)) {
        parseDecimal(shortestDecimalText(value), out);
        return out;
    }
    // The same 15 significant digits as the text, read back without building it: the rounding
    // sits under every amount a loop writes.
    char buf[64];
    const auto written =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    std::from_chars(buf, written.ptr, out, std::chars_format::scientific);
    return value < 0 ? -out : out;
}

} // namespace

double ArredondaValor(double value, int decimals)
{
    const double factor = powerOfTen(decimals);
    const double raw = value * factor;
    // A whole number of the places reads back through the text as itself (under 15 digits,
    // and zero as plain zero): nothing to round, and most amounts already are so.
    if (raw == 0)
        return 0.0;
    if (std::fabs(raw) < 1e15 && raw == std::trunc(raw))
        return raw / factor;
    const double scaled = throughText(raw);
    double i = std::trunc(scaled);
    const double f = scaled - i;
    if (f >= 0.5)
        i += 1;
    else if (f <= -0.5)
        i -= 1;
    return i / factor;
}

std::int64_t EmCentavos(double value)
{
    return std::llround(ArredondaValor(value, 2) * 100);
}

double ArredondaABNT(int decimals, double value, double tolerance)
{
    const double factor = powerOfTen(decimals);
    const double a = std::fabs(value);
    const double tens = std::trunc(a / 10);
    const double units = (a / 10 - tens) * 10;
    // h to 9 decimals as an exact integer count of 1e-9 steps.
    constexpr std::int64_t nano = 1000000000;
    const std::int64_t h = std::llround(units * factor * double(nano));
    std::int64_t kept = h / nano;
    const std::int64_t fraction = h % nano;          // the 9 decimals of h
    const std::int64_t next = fraction / 10000000;   // their first two digits
    const double beyond = double((fraction * 10) % nano) / double(nano); // fraction of h x 10
    if (next > 50)
        kept += 1;
    else if (next == 50 && !(kept % 2 == 0 && beyond <= tolerance))
        kept += 1;
    const double result = tens * 10 + double(kept) / factor;
    return value < 0 ? -result : result;
}

double ArredondaPorTipo(int decimals, int roundingType, double value)
{
    switch (roundingType) {
    case 0: return ArredondaABNT(decimals, value, 0.00001);
    case 1: return ArredondaValor(value, decimals);
    default: return TruncaDecimais(value, decimals);
    }
}

std::vector<double> RateiaCentavos(double total, const std::vector<double> &partes)
{
    const double inteiro = ArredondaValor(total, 2);
    std::vector<double> out;
    out.reserve(partes.size());
    double soma = 0;
    for (std::size_t i = 0; i < partes.size(); ++i) {
        const double parte = i + 1 == partes.size() ? ArredondaValor(inteiro - soma, 2)
                                                    : ArredondaValor(partes[i], 2);
        out.push_back(parte);
        soma = ArredondaValor(soma + parte, 2);
    }
    return out;
}

} // namespace tarvo
