#pragma once

// Money and quantity rounding. Values are doubles; every rule reads the value through its
// 15-digit decimal text first, so binary noise (2.675 * 100 = 267.4999...) never decides.

#include <cstdint>
#include <vector>

namespace tarvo {

// Half away from zero: 2.345 → 2.35, −2.345 → −2.35.
double ArredondaValor(double value, int decimals);

// An amount as whole cents, rounded as ArredondaValor does: 1.005 → 101, −1.005 → −101.
std::int64_t EmCentavos(double value);

// ABNT NBR 5891: a 5 followed by nothing (within tolerance) rounds to the even digit.
double ArredondaABNT(int decimals, double value, double tolerance);

// Rounding type of the parameter tables: 0 ABNT, 1 half away from zero, other truncation.
double ArredondaPorTipo(int decimals, int roundingType, double value);

// The one way a whole is shared out to the cent (the freight over the items, a difference over
// instalments, the commission): every share but the last rounded to the cent, the last one what
// the others left, so the shares add up to the whole rounded to the cent. `partes` are the
// shares before rounding (their sum need not be `total`). Empty for no shares.
std::vector<double> RateiaCentavos(double total, const std::vector<double> &partes);

} // namespace tarvo
