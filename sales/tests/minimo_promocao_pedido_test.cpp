/*
 * Pins the lowest unit price a quantity promotion allows and the text returned when a price falls
 * under it, with the band chosen by the item's quantity.
 */
#include "sales/minimo_promocao_pedido.h"

#include <gtest/gtest.h>

using namespace tarvo::sales;
using namespace Qt::StringLiterals;

namespace {

TEST(MinimoPromocaoPedido, PriceBelowThePromotionMinimumIsRefused)
{
    // Promotion 10 to 49,99 at 9,00 less 5 %: minimum 8,55; then 50 to 99 at 8,00 without a
    // discount.
    const QList<PromocaoQuantidade> promocoes{{10, 49.99, 9, 5}, {50, 99, 8, 0}};
    EXPECT_DOUBLE_EQ(MinimoPromocao(promocoes[0]), 8.55);
    EXPECT_DOUBLE_EQ(MinimoPromocao(promocoes[1]), 8);
    struct Case {
        double qtd, vrUnit;
        QString mensagem;
    };
    // The comparison is strict: 8,55 at quantity 12 equals the minimum and passes. An empty text
    // means accepted. Quantity 60 falls in the second band, so 7,99 is held against 8,00.
    for (const Case &c : {
             Case{12, 8.5,
                  u"Valor praticado(R$ 8,50) menor que o valor mínimo da promoção "
                  "(R$ 8,55) selecionada."_s},
             Case{12, 8.6, QString()}, Case{12, 8.55, QString()},
             Case{60, 7.99,
                  u"Valor praticado(R$ 7,99) menor que o valor mínimo da promoção "
                  "(R$ 8,00) selecionada."_s},
             Case{5, 1, QString()}, // no band holds the quantity
         }) {
        SCOPED_TRACE(c.vrUnit);
        EXPECT_EQ(VerificaMinimoPromocao(promocoes, c.qtd, c.vrUnit), c.mensagem);
    }
}

} // namespace
