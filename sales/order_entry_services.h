#pragma once

// Services of the order entry that the sales data module and the order prints share: the box
// and package quantities of an item, their print text, the margin of a price over a cost, the
// kit-composition guard of an item edit and the reading of an order's instalments.

#include "sales/sales_parameters.h"

#include <QString>

namespace tarvo::sales {

class Tdm_venda;

// The quantity as the order prints show it: with TIPO_IMP_FATPDRE_PED3 not 0 rounded to one
// decimal ("2,5"), otherwise its whole part ("2").
QString FormataQtdImpressaoPedido(double value, const SalesParameters &param);

// quantity ÷ factor, rounded to 2 decimals when TIPO_IMP_FATPDRE_PED3 is not 0, else to 1.
// The tolerance is accepted and not used; the caller guarantees a factor other than 0.
double CalculaQtdPadraoEmbalagem(double quantity, double tolerance, double factor,
                                 const SalesParameters &param);

// quantity ÷ boxing quantity: with TIPO_IMP_FATPDRE_PED3 not 0 rounded to 2 decimals; otherwise,
// with CALC_PE_CONVEXATA "S", rounded to 1 decimal when the boxes are whole ("0,00" cents at 2
// decimals) and 0 when they are not; otherwise rounded to 1 decimal. The tolerance is accepted
// and not used; the caller guarantees a boxing quantity other than 0.
double CalculaQtdEncaixotada(double quantity, double tolerance, double boxingQuantity,
                             const SalesParameters &param);

// (price − cost) ÷ price × 100; the divisor is 1 when the price is 0 or less.
double CalculaMargemLucro(double price, double cost);

// True (after "Impossível alterar ou excluir item pertencente à Composição!") when the current
// item of tbPed_item belongs to one of the order's kit compositions (cdsComposicoesPed with its
// items cdsItensComposicoesPed, when both are open); false otherwise.
bool ValidaItemComposicao(Tdm_venda &dm);

// Reopens tbpedido_parc on the instalments of that company and order; the caller reads it
// (PARCELA, DT_VENCTO). Failures are raised.
void ConsultaParcelasPedido(Tdm_venda &dm, int company, int order);

} // namespace tarvo::sales
