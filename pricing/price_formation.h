#pragma once

// The price formation rules: the product's sale price and margin by TIPO_CALC_VR_VENDA, and the
// price-list rules (sale value from a base and a readjustment, readjustment from a typed price,
// minimum value from a maximum discount and back, commission bands). Every window, data module
// and routine that forms a price calls these, so that they cannot drift apart.
//
// Money follows the framework's rule: doubles read through their 15-digit decimal text and
// rounded with ArredondaValor, half away from zero. A division by a cost, price or quantity of
// 0 never happens: the derived value is absent (std::nullopt) and the caller leaves its field.

#include "framework/core/rounding.h"
#include "stock/product_price_formation.h"

#include <optional>

namespace tarvo::pricing {

// The product record's formulas are the stock rules' own; the price lists form with them.
using stock::margemSobreCusto;
using stock::percentualLucroProduto;
using stock::precoVendaProduto;

// --- Price lists. Types 0 and 1 of TIPO_CALC_VR_VENDA read readjustments and discounts as
// percentages; any other type as amounts in R$.
enum class ModoLista { Percentual, Valor };

inline ModoLista modoLista(int tipoCalcVrVenda)
{
    return tipoCalcVrVenda == 0 || tipoCalcVrVenda == 1 ? ModoLista::Percentual : ModoLista::Valor;
}

// Sale value of a list item from its base and readjustment R. A list on the standard price
// (TIPO_ALTERACAO 0) rounds an amount-mode result to the cent; a list on the cost keeps it.
inline double vendaLista(ModoLista modo, double base, double reajuste, bool arredondaValor)
{
    if (modo == ModoLista::Percentual)
        return ArredondaValor(reajuste * base / 100 + base, 2);
    return arredondaValor ? ArredondaValor(base + reajuste, 2) : base + reajuste;
}

// Readjustment of a typed sale value over the item's standard value: the percentage rounded to
// the cent (55.55 on 50.00 gives 11.10), or the difference in amount mode. Absent on a zero
// standard value in percent mode.
inline std::optional<double> reajustePorPreco(ModoLista modo, double venda, double custoAtual)
{
    if (modo == ModoLista::Valor)
        return ArredondaValor(venda - custoAtual, 2);
    if (custoAtual == 0)
        return std::nullopt;
    return ArredondaValor(ArredondaValor(venda * 100 / custoAtual, 2) - 100, 2);
}

// Minimum value a maximum discount D allows on a sale value.
inline double valorMinimo(ModoLista modo, double venda, double desconto)
{
    if (modo == ModoLista::Percentual)
        return stock::valorMinimoPorDesconto(venda, desconto);
    return ArredondaValor(venda - desconto, 2);
}

// The percentage discount that brings a sale value down to a minimum value, to the cent;
// absent on a zero sale value.
inline std::optional<double> descontoPorMinimo(double venda, double minimo)
{
    if (venda == 0)
        return std::nullopt;
    return ArredondaValor(100 - ArredondaValor(minimo * 100 / venda, 2), 2);
}

// --- Quantity ranges: always percentages over the item's standard value.
inline double vendaFaixa(double custoAtual, double percReajuste)
{
    return ArredondaValor((percReajuste / 100 + 1) * custoAtual, 2);
}

// The range's readjustment from its typed price, rounded as the list row's (10.56 on 10.00
// gives 5.60, so the next recalculation gives 10.56 back).
inline std::optional<double> reajusteFaixa(double venda, double custoAtual)
{
    return reajustePorPreco(ModoLista::Percentual, venda, custoAtual);
}

// --- Commission bands of a list or item with TIPO_COMISSAO 1.
enum class FaixaComissao { Valida, InformeMaxima, InformeMinima, MinimaMaiorQueMaxima };

inline FaixaComissao verificaFaixaComissao(double minima, double maxima)
{
    if (maxima == 0 && minima > 0)
        return FaixaComissao::InformeMaxima;
    if (minima == 0 && maxima > 0)
        return FaixaComissao::InformeMinima;
    if (minima > maxima)
        return FaixaComissao::MinimaMaiorQueMaxima;
    return FaixaComissao::Valida;
}

} // namespace tarvo::pricing
