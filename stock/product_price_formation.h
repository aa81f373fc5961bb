#pragma once

// The product record's price formation by TIPO_CALC_VR_VENDA of CE_PARAMETRO, and the margin of
// a price over a cost. They belong to the product, so the stock rules own them; the pricing
// rules (pricing/price_formation.h), which build on stock, form their list prices with them.
//
// Money follows the framework's rule: doubles read through their 15-digit decimal text and
// rounded with ArredondaValor, half away from zero. A division by a cost of 0 never happens: the
// derived value is absent (std::nullopt) and the caller leaves its field.

#include "framework/core/rounding.h"

#include <optional>

namespace tarvo::stock {

// The margin of a sale price over a cost in percent, to the cent; absent on a zero cost.
inline std::optional<double> margemSobreCusto(double venda, double custo)
{
    if (custo == 0)
        return std::nullopt;
    return ArredondaValor((venda / custo - 1) * 100, 2);
}

// Types: 0 margin on cost in percent, 1 cost as a percentage of the price (markup index), 2
// margin as an amount. Money keeps 4 decimals. Absent when an input is not above 0 or the type
// is unknown.
inline std::optional<double> precoVendaProduto(int tipo, double vrCompra, double lucro)
{
    if (!(vrCompra > 0 && lucro > 0))
        return std::nullopt;
    switch (tipo) {
    case 0:
        return ArredondaValor(ArredondaValor(vrCompra * (1 + lucro / 100), 2), 4);
    case 1:
        return ArredondaValor(ArredondaValor(vrCompra * ArredondaValor(100 / lucro, 3), 2), 4);
    case 2:
        return ArredondaValor(vrCompra + lucro, 4);
    default:
        return std::nullopt;
    }
}

inline std::optional<double> percentualLucroProduto(int tipo, double vrVenda, double vrCompra)
{
    if (!(vrCompra > 0 && vrVenda > 0))
        return std::nullopt;
    switch (tipo) {
    case 0:
        return ArredondaValor(*margemSobreCusto(vrVenda, vrCompra), 4);
    case 1:
        return ArredondaValor(ArredondaValor(100 / ArredondaValor(vrVenda / vrCompra, 3), 5), 4);
    case 2:
        return ArredondaValor(vrVenda - vrCompra, 4);
    default:
        return std::nullopt;
    }
}

// The minimum value a maximum discount of D percent allows on a sale value, to the cent:
// V × (100 − D) / 100, the kept share taken exactly. 100 − 98.76 in doubles is
// 1.2399999999999949, and 5362.50 keeping 1.24 % (66.495) came out 66.49.
inline double valorMinimoPorDesconto(double venda, double desconto)
{
    // Six decimals: more than a percentage column keeps, far above the difference's noise.
    const double mantida = ArredondaValor(100 - desconto, 6);
    return ArredondaValor(venda * mantida / 100, 2);
}

} // namespace tarvo::stock
