#include "sales/caixas_pacotes_item.h"

#include "sales/tests/pedido_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;

namespace {

SalesParameters parametros(const char *convExata = "N", int decimals = 0)
{
    SalesParameters p;
    p.CALC_PE_CONVEXATA = QString::fromLatin1(convExata);
    p.TIPO_IMP_FATPDRE_PED3 = decimals;
    return p;
}

// Boxes of 12 ("CX") and packs of 6 ("FD").
ProdutoEmbalagem caixaDeDoze()
{
    ProdutoEmbalagem p;
    p.FATOR = 12;
    p.FATORUN = u"CX"_s;
    p.PE_QTD = 6;
    p.PE_UNID = u"FD"_s;
    p.PERC_TOLERANCIA_FC = 10;
    return p;
}

EmbalagemItem embalagem(double boxes, const char *boxUnit, double packs, const char *packUnit)
{
    return {boxes, QString::fromLatin1(boxUnit), packs, QString::fromLatin1(packUnit)};
}

void expectEmbalagem(const EmbalagemItem &got, const EmbalagemItem &want)
{
    EXPECT_DOUBLE_EQ(got.FATOR_QTD, want.FATOR_QTD);
    EXPECT_EQ(got.FATOR_UND, want.FATOR_UND);
    EXPECT_DOUBLE_EQ(got.PE_QTD, want.PE_QTD);
    EXPECT_EQ(got.PE_UND, want.PE_UND);
}

} // namespace

TEST(CaixasPacotesItem, TenBoxesOfTwelveWithinTenPercent)
{
    ASSERT_EQ(QuantidadeDasCaixas(10, 12), 120.0);
    EXPECT_FALSE(QuantidadeDasCaixas(0, 12));
    EXPECT_FALSE(QuantidadeDasCaixas(10, 0));
    const struct {
        double qtd, boxes, tolerance;
        bool refused;
    } cases[] = {
        {120, 10, 10, false}, {108, 10, 10, false},    {132, 10, 10, false}, {107, 10, 10, true},
        {133, 10, 10, true},  {107.999, 10, 10, true}, {500, 0, 10, false},  {500, 10, 0, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QuantidadeForaTolerancia(c.qtd, c.boxes, 12, c.tolerance), c.refused)
            << c.qtd << " for " << c.boxes << " boxes, " << c.tolerance << " %";
}

TEST(CaixasPacotesItem, CustomerBoxPriceSplitsIntoUnitAndDiscount)
{
    const struct {
        double boxPrice, factor, discountBefore;
        double unit, discount, boxPriceAfter;
    } cases[] = {
        {10.00, 3, 0, 3.34, 0.0067, 10.00}, // 3,33 falls short by a cent per box
        {10.01, 3, 0, 3.34, 0.0033, 10.01}, // 3,34 goes over: the excess is discounted
        {9.99, 3, 0.5, 3.33, 0.5, 9.99},    // exact: the discount stays as it was
        {0, 3, 0.5, 7.00, 0.5, 0},          // no box price
        {10.00, 0, 0.5, 7.00, 0.5, 0},      // no factor: the box price is dropped
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.boxPrice);
        const PrecoCaixaItem got =
            AplicaPrecoCaixaCliente({7.00, c.discountBefore, c.boxPrice}, c.factor);
        EXPECT_DOUBLE_EQ(got.VR_UNIT, c.unit);
        EXPECT_DOUBLE_EQ(got.DESCONTO, c.discount);
        EXPECT_DOUBLE_EQ(got.VR_UNIT_REF_CONV, c.boxPriceAfter);
        if (c.boxPriceAfter > 0 && c.discountBefore == 0) {
            EXPECT_NEAR(c.factor * (got.VR_UNIT - got.DESCONTO), c.boxPrice, 0.0002 * c.factor);
        }
    }
}

TEST(CaixasPacotesItem, QuantityExitFillsBoxesAndPacks)
{
    const ProdutoEmbalagem boxed = caixaDeDoze();
    ProdutoEmbalagem loose;
    const struct {
        const char *name;
        double qtd;
        const ProdutoEmbalagem &product;
        const char *always;
        EmbalagemItem before, after;
    } cases[] = {
        {"empty item", 24, boxed, "N", embalagem(0, "", 0, ""), embalagem(2, "CX", 4, "FD")},
        {"kept counts", 24, boxed, "N", embalagem(1, "CXA", 3, "PC"), embalagem(1, "CXA", 3, "PC")},
        {"recounted, units kept", 24, boxed, "S", embalagem(1, "CXA", 3, "PC"),
         embalagem(2, "CXA", 4, "PC")},
        {"less than a box", 5, boxed, "N", embalagem(0, "", 0, ""), embalagem(0, "", 0, "")},
        {"product without factors", 24, loose, "S", embalagem(0, "", 0, ""),
         embalagem(0, "", 0, "")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EmbalagemItem item = c.before;
        CalculaEmbalagensQuantidade(item, c.qtd, c.product, QString::fromLatin1(c.always),
                                    parametros());
        expectEmbalagem(item, c.after);
    }
}

// 5 boxes of 10 make 50 units.
TEST(CaixasPacotesItem, PacksOfTheBoxedTotal)
{
    const struct {
        const char *name;
        double packSize;
        const char *packUnit;
        SalesParameters param;
        EmbalagemItem after;
    } cases[] = {
        {"whole packs only, broken", 12, "FD", parametros("S"), embalagem(5, "CX", 0, "")},
        {"whole packs only, with decimals", 12, "FD", parametros("S", 1),
         embalagem(5, "CX", 0, "")},
        {"whole packs only, whole", 10, "FD", parametros("S"), embalagem(5, "CX", 5, "FD")},
        {"any packs", 12, "FD", parametros("N"), embalagem(5, "CX", 4.2, "FD")},
        {"less than a pack", 60, "FD", parametros("N"), embalagem(5, "CX", 9, "PC")},
        {"no pack unit", 12, "", parametros("N"), embalagem(5, "CX", 9, "PC")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ProdutoEmbalagem product;
        product.FATOR = 10;
        product.PE_QTD = c.packSize;
        product.PE_UNID = QString::fromLatin1(c.packUnit);
        EmbalagemItem item = embalagem(5, "CX", 9, "PC");
        CalculaPacotesDasCaixas(item, product, c.param);
        expectEmbalagem(item, c.after);
    }
}

TEST(CaixasPacotesItem, HeaderAndSaveDecisions)
{
    EXPECT_EQ(TiposLiberacaoPedido(), (QStringList{u"ML"_s, u"ND"_s, u"PM"_s}));
    EXPECT_TRUE(PerguntaPrecoAutorizado(u"S"_s, u"9,50"_s, u"10,00"_s));
    EXPECT_FALSE(PerguntaPrecoAutorizado(u"S"_s, u"10,00"_s, u"10,00"_s));
    EXPECT_FALSE(PerguntaPrecoAutorizado(u"N"_s, u"9,50"_s, u"10,00"_s));
    EXPECT_TRUE(ExigeVeiculoPedido(u" S "_s, QString()));
    EXPECT_FALSE(ExigeVeiculoPedido(u"S"_s, u"3"_s));
    EXPECT_FALSE(ExigeVeiculoPedido(u"N"_s, QString()));
}

namespace {
// Customer 7's price of product 100 in company 1 (10,00) and in company 2 (99,00).
class PrecoCliente : public tarvo::sales::testing::PedidoTest {
protected:
    PrecoCliente()
    {
        db.exec(u"INSERT INTO VD_CLIENTEPRECO (COD_EMP, COD_CLI, COD_PROD, VALOR_VENDA) VALUES "
                "(1, 7, 100, 10.00), (2, 7, 101, 99.00)"_s);
    }
};
} // namespace

TEST_F(PrecoCliente, IsTheCurrentCompanysRowOrZero)
{
    const struct {
        int customer, product;
        double price;
    } cases[] = {{7, 100, 10.00}, {7, 101, 0.0}, {8, 100, 0.0}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(RetornaPrecoCliente(db, c.customer, c.product), c.price)
            << c.customer << "/" << c.product;
}
