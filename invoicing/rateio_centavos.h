#pragma once

// The one way a document shares a whole out to the cent (the freight over the items, the other
// expenses, the commission): every share but the last rounded to the cent, the last one what
// the others left, so the shares add up to the whole rounded to the cent.

#include <vector>

namespace tarvo::invoicing {

// `total` split by `partes`, each the share before rounding (their sum need not be `total`:
// the last share takes the difference). Empty for no shares.
std::vector<double> RateiaCentavos(double total, const std::vector<double> &partes);

} // namespace tarvo::invoicing
