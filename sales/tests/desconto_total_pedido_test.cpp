/*
 * Checks the discount on a whole order from both ends: a percentage gives the discount and the
 * net, and a net value gives the percentage. A refused input returns its message and leaves the
 * percentage at 0. The last test carries the percentage on into the order header, where 0 clears
 * the user and the kind.
 */
#include "sales/desconto_total_pedido.h"

#include "sales/tests/dialogos_pedido_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;

namespace {

struct PercentCase {
    double gross;
    double percent;
    const char *refusal; // "" when taken
    double discount;
    double net;
};

TEST(DescontoTotalPedido, PercentageGivesDiscountAndNet)
{
    // The discount is rounded to cents before it is taken off: 2.5 % of 1234.56 is 30.864, so
    // 30.86, and the net is 1203.70.
    const PercentCase cases[] = {
        {200.00, 100.00, "Desconto não pode ser igual ou maior que 100%!", 0, 0},
        {200.00, 150.00, "Desconto não pode ser igual ou maior que 100%!", 0, 0},
        {200.00, 99.99, "", 199.98, 0.02},
        {200.00, 10.00, "", 20.00, 180.00},
        {1234.56, 2.50, "", 30.86, 1203.70},
        {200.00, 0.00, "", 0.00, 200.00},
    };
    for (const PercentCase &c : cases) {
        SCOPED_TRACE(c.percent);
        DescontoTotalPedido d;
        EXPECT_EQ(d.AplicaPercentual(c.gross, c.percent), QString::fromUtf8(c.refusal));
        if (*c.refusal) {
            EXPECT_EQ(d.Percentual(), 0); // the refused value is not kept
            continue;
        }
        EXPECT_DOUBLE_EQ(d.Percentual(), c.percent);
        EXPECT_DOUBLE_EQ(d.Desconto(), c.discount);
        EXPECT_DOUBLE_EQ(d.Liquido(), c.net);
    }
}

struct NetCase {
    // An empty optional is a value not given, which has its own message; 0.0 is a zero that was
    // typed.
    std::optional<double> net;
    const char *refusal;
    double percent;
};

TEST(DescontoTotalPedido, NetValueGivesPercentage)
{
    // The percentage is (gross - net) / gross: for 133.33 it is 66.67 / 200 = 33.335 %.
    const NetCase cases[] = {
        {std::nullopt, "Informe o valor líquido ou o percentual de desconto!", 0},
        {0.0, "Valor líquido não pode ser igual a zero!", 0},
        {250.0, "Valor líquido não pode ser maior que o valor bruto!", 0},
        {200.0, "", 0}, // net equal to gross: no discount
        {180.0, "", 10},
        {133.33, "", 33.335}, // kept with 4 places
        {0.02, "", 99.99},
    };
    for (const NetCase &c : cases) {
        SCOPED_TRACE(c.net ? *c.net : -1);
        DescontoTotalPedido d;
        EXPECT_EQ(d.AplicaLiquido(200.00, c.net), QString::fromUtf8(c.refusal));
        EXPECT_DOUBLE_EQ(d.Percentual(), c.percent);
        // A negative zero compares equal to 0, so the check above would let it through; only the
        // sign bit shows it.
        EXPECT_FALSE(std::signbit(d.Percentual()));
    }
    EXPECT_EQ(TextoValorDesconto(33.335), u"33,34"_s);
    EXPECT_EQ(TextoValorDesconto(1234.5), u"1234,50"_s);
}

using GravaDescontoTest = tarvo::sales::testing::DialogosPedidoTest;

TEST_F(GravaDescontoTest, HeaderTakesPercentUserAndKindOrNulls)
{
    db::Dataset &p = dm->tbPedido;
    GravaDescontoTotalPedido(p, 12.5, 1, u"ANA SOUZA"_s);
    EXPECT_DOUBLE_EQ(p.FieldByName(u"PERC_DESC_TOTAL"_s).AsFloat(), 12.5);
    EXPECT_EQ(p.FieldByName(u"USUARIO_PERC_DESC_TOTAL"_s).AsString(), u"ANA SOUZA"_s);
    EXPECT_EQ(p.FieldByName(u"TIPO_PERC_DESC_TOTAL"_s).AsInteger(), 1);

    // Cancelling the dialog leaves 0: who gave it and how are cleared.
    DescontoTotalPedido d;
    d.AplicaPercentual(100, 12.5);
    // The user and the kind are still passed below, so it is the percentage of 0 alone that makes
    // the header store nulls.
    d.Cancela();
    GravaDescontoTotalPedido(p, d.Percentual(), 1, u"ANA SOUZA"_s);
    EXPECT_DOUBLE_EQ(p.FieldByName(u"PERC_DESC_TOTAL"_s).AsFloat(), 0);
    EXPECT_TRUE(p.FieldByName(u"USUARIO_PERC_DESC_TOTAL"_s).IsNull());
    EXPECT_TRUE(p.FieldByName(u"TIPO_PERC_DESC_TOTAL"_s).IsNull());
}

} // namespace
