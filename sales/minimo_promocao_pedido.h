#pragma once

// The customer-service order's check of a practised price against the quantity promotion of
// the item's price list (VD_LISTAPRECO_ITEMQTD) before the item is saved.

#include <QList>
#include <QString>

namespace tarvo::sales {

struct PromocaoQuantidade {
    double QTD_MIN = 0;
    double QTD_MAX = 0;
    double VLR_VENDA = 0;
    double PERC_DESCONTO = 0;
};

// VLR_VENDA × (1 − r), 2 decimals, with r = PERC_DESCONTO / 100 at 4 decimals; VLR_VENDA when
// r is not above 0.
double MinimoPromocao(const PromocaoQuantidade &promocao);

// The first promotion whose band holds `qtd` decides: a `vrUnit` below its minimum gets the
// refusal "Valor praticado(R$ …) menor que o valor mínimo da promoção (R$ …) selecionada."
// (kind "I"); empty when the price passes or no band holds the quantity.
QString VerificaMinimoPromocao(const QList<PromocaoQuantidade> &promocoes, double qtd,
                               double vrUnit);

} // namespace tarvo::sales
