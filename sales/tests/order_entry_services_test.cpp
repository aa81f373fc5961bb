#include "sales/order_entry_services.h"

#include <gtest/gtest.h>

using namespace tarvo::sales;
using namespace Qt::StringLiterals;

namespace {

SalesParameters params(int tipoImp, const QString &convExata = QString())
{
    SalesParameters p;
    p.TIPO_IMP_FATPDRE_PED3 = tipoImp;
    p.CALC_PE_CONVEXATA = convExata;
    return p;
}

struct QuantityCase {
    int tipoImp;
    const char *convExata;
    double quantity;
    double divisor;
    double boxes;    // CalculaQtdEncaixotada
    double packages; // CalculaQtdPadraoEmbalagem
};

class QuantityCases : public ::testing::TestWithParam<QuantityCase> {};

TEST_P(QuantityCases, BoxesAndPackages)
{
    const QuantityCase &c = GetParam();
    const SalesParameters p = params(c.tipoImp, QString::fromUtf8(c.convExata));
    EXPECT_DOUBLE_EQ(CalculaQtdEncaixotada(c.quantity, 5, c.divisor, p), c.boxes);
    EXPECT_DOUBLE_EQ(CalculaQtdPadraoEmbalagem(c.quantity, 5, c.divisor, p), c.packages);
}

INSTANTIATE_TEST_SUITE_P(
    Quantities, QuantityCases,
    ::testing::Values(
        // Decimal prints: two decimals for both.
        QuantityCase{1, "N", 10, 3, 3.33, 3.33}, QuantityCase{1, "S", 10, 3, 3.33, 3.33},
        QuantityCase{1, "", 25, 12, 2.08, 2.08},
        // Whole prints: one decimal.
        QuantityCase{0, "N", 10, 3, 3.3, 3.3}, QuantityCase{0, "", 25, 4, 6.3, 6.3},
        QuantityCase{0, "N", 10, 12, 0.8, 0.8},
        // Whole boxes only: a quotient with cents gives no boxes; packages are not affected.
        QuantityCase{0, "S", 24, 12, 2, 2}, QuantityCase{0, "S", 25, 12, 0, 2.1},
        QuantityCase{0, "S", 36.001, 12, 3, 3},  // 3.00008 has no cents at two decimals
        QuantityCase{0, "S", 36.06, 12, 0, 3})); // 3.005 → 3.01

struct PrintCase {
    int tipoImp;
    double value;
    const char *text;
};

class PrintCases : public ::testing::TestWithParam<PrintCase> {};

TEST_P(PrintCases, QuantityText)
{
    const PrintCase &c = GetParam();
    EXPECT_EQ(FormataQtdImpressaoPedido(c.value, params(c.tipoImp)), QString::fromUtf8(c.text));
}

INSTANTIATE_TEST_SUITE_P(Prints, PrintCases,
                         ::testing::Values(PrintCase{0, 2.9, "2"}, PrintCase{0, 12, "12"},
                                           PrintCase{0, 0.99, "0"}, PrintCase{1, 2.95, "3"},
                                           PrintCase{1, 2.25, "2,3"}, PrintCase{1, 3.33, "3,3"},
                                           PrintCase{2, 1.04, "1"}));

TEST(CalculaMargemLucro, MarginOverThePrice)
{
    EXPECT_NEAR(CalculaMargemLucro(9.5, 7.6), 20.0, 1e-9);
    EXPECT_DOUBLE_EQ(CalculaMargemLucro(10, 10), 0);
    EXPECT_DOUBLE_EQ(CalculaMargemLucro(8, 10), -25);
    // A price of 0 or less divides by 1.
    EXPECT_DOUBLE_EQ(CalculaMargemLucro(0, 7), -700);
    EXPECT_DOUBLE_EQ(CalculaMargemLucro(-2, 3), -500);
}

} // namespace
