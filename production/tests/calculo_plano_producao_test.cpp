// The plan's netting and explosion as a table of cases over rows given in memory.

#include "production/calculo_plano_producao.h"

#include <gtest/gtest.h>

using namespace tarvo::production;
using namespace Qt::StringLiterals;

namespace {

// Product codes used by the cases. Starch, kPolvilho, never has a tree here, so it is not expected
// as an item of the plan.
constexpr int kPao = 10, kMassa = 20, kPremix = 30, kBiscoito = 40, kPolvilho = 50;

// One expected row of the plan. Quantities are written to three decimals, as the calculation
// returns them.
struct Esperado {
    int produto;
    bool intermediario;
    double planoVendas, estoque, disp, producao, perda;
};

// One case of the table. When a failure is expected, itens holds the rows worked out before the
// calculation stopped, and produtosDaFalha the products it names, in order.
struct Caso {
    const char *nome;
    EntradaPlanoProducao entrada;
    std::vector<Esperado> itens;
    std::optional<FalhaPlanoProducao::Tipo> falha = {};
    QList<int> produtosDaFalha = {};
};

// The base is the quantity one run of the tree makes, so an input's need is production ÷ base ×
// its quantity. Losses are in percent.
ArvorePlano arvore(double base, double perda, QList<InsumoArvorePlano> insumos)
{
    return {1, base, perda, std::move(insumos)};
}

// Both switches are on, so committed orders and purchases not yet received count unless a case
// turns them off.
EntradaPlanoProducao entrada(QList<VendaPlano> vendas, QHash<int, ArvorePlano> arvores)
{
    EntradaPlanoProducao e;
    e.filial = 1;
    e.pedidosEmpenhados = e.comprasNaoRecebidas = true;
    e.vendas = std::move(vendas);
    e.arvores = std::move(arvores);
    return e;
}

// The bread sells 100 and has 30 in stock, 20 on order and 10 committed, so 30 + 20 − 10 = 40 are
// available. Several cases start from this example and change one thing.
EntradaPlanoProducao exemplo()
{
    EntradaPlanoProducao e =
        entrada({{kPao, u"UN"_s, 100}},
                {{kPao, arvore(10, 5, {{kMassa, u"KG"_s, 2, 2}, {kPolvilho, u"KG"_s, 1, 0}})},
                 {kMassa, arvore(1, 0, {{kPolvilho, u"KG"_s, 1, 0}})}});
    e.estoque[ChaveEstoquePlano(1, kPao)] = 30;
    e.compras[kPao] = 20;
    e.empenhados[kPao] = 10;
    return e;
}

// With the switches off, purchases and committed orders are still in the input but must be
// ignored: 100 − 30 = 70, and 70 ÷ 0.95 = 73.684.
EntradaPlanoProducao semChaves()
{
    EntradaPlanoProducao e = exemplo();
    e.pedidosEmpenhados = e.comprasNaoRecebidas = false;
    return e;
}

// Sets a product's stock and commitments and drops its purchases; otherwise the 20 on order in the
// example would blur what the case shows. The input is taken by value, so the caller's copy stays
// as it was.
EntradaPlanoProducao comEstoque(EntradaPlanoProducao e, int produto, double estoque,
                                double empenhado = 0)
{
    e.estoque[ChaveEstoquePlano(1, produto)] = estoque;
    e.compras.remove(produto);
    e.empenhados[produto] = empenhado;
    return e;
}

// The order of the expected rows matters: finished products come first, as sold, then the
// semi-finished ones as the passes reach them. A loss divides the need: 20 of mass at 20% gives 20
// ÷ 0.8 = 25, of which 5 are lost. A loss of 100% would divide by zero, so it is expected as a
// failure. A base of 0 counts as 1, so 10 breads at 2.5 need 25 of mass.
std::vector<Caso> casos()
{
    // Four of mass take one of premix, so 16 of mass need 4. Where the bread also takes 8 of
    // premix directly, the item has to show 12.
    const ArvorePlano massaComPremix = arvore(4, 0, {{kPremix, u"KG"_s, 1, 0}});
    const ArvorePlano premix = arvore(1, 0, {{kPolvilho, u"KG"_s, 3, 0}});
    return {
        // (100 − (30 + 20 − 10)) ÷ 0.95; the mass needs 63.158 ÷ 10 × 2 = 12.6316, then ÷ 0.98.
        {"WorkedExample",
         exemplo(),
         {{kPao, false, 100, 30, 40, 63.158, 3.158}, {kMassa, true, 12.632, 0, 0, 12.889, 0.258}}},
        {"SwitchesOffCountStockOnly",
         semChaves(),
         {{kPao, false, 100, 30, 30, 73.684, 3.684}, {kMassa, true, 14.737, 0, 0, 15.038, 0.301}}},
        {"NegativeStockCountsZero",
         comEstoque(exemplo(), kPao, -5),
         {{kPao, false, 100, 0, 0, 105.263, 5.263}, {kMassa, true, 21.053, 0, 0, 21.482, 0.43}}},
        {"CommittedAboveStockLeavesNothingAvailable",
         comEstoque(exemplo(), kPao, 10, 50),
         {{kPao, false, 100, 10, 0, 105.263, 5.263}, {kMassa, true, 21.053, 0, 0, 21.482, 0.43}}},
        {"CoveredProductIsNotExploded",
         comEstoque(exemplo(), kPao, 200),
         {{kPao, false, 100, 200, 200, 0, 0}}},
        {"SharedMassIsOneItemWithTheSum",
         entrada({{kPao, u"UN"_s, 10}, {kBiscoito, u"UN"_s, 20}},
                 {{kPao, arvore(1, 0, {{kMassa, u"KG"_s, 2, 0}})},
                  {kBiscoito, arvore(2, 0, {{kMassa, u"KG"_s, 1, 0}})},
                  {kMassa, arvore(1, 0, {{kPolvilho, u"KG"_s, 1, 0}})}}),
         {{kPao, false, 10, 0, 0, 10, 0},
          {kBiscoito, false, 20, 0, 0, 20, 0},
          {kMassa, true, 30, 0, 0, 30, 0}}},
        {"PremixComesInTheSecondPass",
         entrada({{kPao, u"UN"_s, 8}}, {{kPao, arvore(1, 0, {{kMassa, u"KG"_s, 2, 0}})},
                                        {kMassa, massaComPremix},
                                        {kPremix, premix}}),
         {{kPao, false, 8, 0, 0, 8, 0},
          {kMassa, true, 16, 0, 0, 16, 0},
          {kPremix, true, 4, 0, 0, 4, 0}}},
        // A later pass adds the premix the mass needs to what the bread needed directly.
        {"LaterPassReplacesTheSemiFinishedItem",
         entrada({{kPao, u"UN"_s, 8}},
                 {{kPao, arvore(1, 0, {{kMassa, u"KG"_s, 2, 0}, {kPremix, u"KG"_s, 1, 0}})},
                  {kMassa, massaComPremix},
                  {kPremix, premix}}),
         {{kPao, false, 8, 0, 0, 8, 0},
          {kMassa, true, 16, 0, 0, 16, 0},
          {kPremix, true, 12, 0, 0, 12, 0}}},
        // The mass is sold too: its own stock was netted on the finished row.
        {"SemiFinishedTwinOfAFinishedItemIsNotNettedAgain",
         comEstoque(entrada({{kPao, u"UN"_s, 10}, {kMassa, u"KG"_s, 5}},
                            {{kPao, arvore(1, 0, {{kMassa, u"KG"_s, 2, 20}})},
                             {kMassa, arvore(1, 0, {{kPolvilho, u"KG"_s, 1, 0}})}}),
                    kMassa, 100),
         {{kPao, false, 10, 0, 0, 10, 0},
          {kMassa, false, 5, 100, 100, 0, 0},
          {kMassa, true, 20, 100, 100, 25, 5}}},
        {"CircularFormulaStops",
         entrada({{kPao, u"UN"_s, 10}}, {{kPao, arvore(1, 0, {{kMassa, u"KG"_s, 1, 0}})},
                                         {kMassa, arvore(1, 0, {{kPremix, u"KG"_s, 1, 0}})},
                                         {kPremix, arvore(1, 0, {{kMassa, u"KG"_s, 1, 0}})}}),
         {{kPao, false, 10, 0, 0, 10, 0}},
         FalhaPlanoProducao::Tipo::Ciclo,
         {kMassa, kPremix, kMassa}},
        {"TotalLossOfAFinishedProductStops",
         entrada({{kPao, u"UN"_s, 10}}, {{kPao, arvore(1, 100, {})}}),
         {},
         FalhaPlanoProducao::Tipo::PerdaTotal,
         {kPao}},
        {"TotalLossOfAnInputStops",
         entrada({{kPao, u"UN"_s, 10}},
                 {{kPao, arvore(1, 0, {{kMassa, u"KG"_s, 1, 100}})}, {kMassa, arvore(1, 0, {})}}),
         {{kPao, false, 10, 0, 0, 10, 0}},
         FalhaPlanoProducao::Tipo::PerdaTotal,
         {kMassa}},
        {"TreeWithoutBaseMakesForOneUnit",
         entrada({{kPao, u"UN"_s, 10}},
                 {{kPao, arvore(0, 0, {{kMassa, u"KG"_s, 2.5, 0}})}, {kMassa, arvore(1, 0, {})}}),
         {{kPao, false, 10, 0, 0, 10, 0}, {kMassa, true, 25, 0, 0, 25, 0}}},
    };
}

// Needs no state of its own; each case arrives whole through GetParam().
class CalculaPlanoProducaoCasos : public ::testing::TestWithParam<Caso> {};

TEST_P(CalculaPlanoProducaoCasos, NetsAndExplodes)
{
    const Caso &c = GetParam();
    const ResultadoPlanoProducao r = CalculaPlanoProducao(c.entrada);
    // The loop reads the expected rows by the same index, so a different count has to end the test
    // here.
    ASSERT_EQ(r.itens.size(), qsizetype(c.itens.size()));
    for (qsizetype i = 0; i < r.itens.size(); ++i) {
        const ItemPlanoProducao &g = r.itens[i];
        const Esperado &x = c.itens[size_t(i)];
        // Adds the row's index to a failure message, as the checks below are the same for each
        // row.
        SCOPED_TRACE(i);
        EXPECT_EQ(g.produto, x.produto);
        EXPECT_EQ(g.intermediario, x.intermediario);
        // This comparison allows only a few units in the last place, so a result left unrounded,
        // such as 63.15789, would fail against 63.158.
        EXPECT_DOUBLE_EQ(g.qtdPlanoVendas, x.planoVendas);
        EXPECT_DOUBLE_EQ(g.qtdEstAcabados, x.estoque);
        EXPECT_DOUBLE_EQ(g.qtdDisp, x.disp);
        EXPECT_DOUBLE_EQ(g.qtdProducao, x.producao);
        // A freshly calculated plan has the same value in both production fields.
        EXPECT_DOUBLE_EQ(g.qtdProducaoOriginal, x.producao);
        EXPECT_DOUBLE_EQ(g.qtdPerda, x.perda);
    }
    // Ends the test when only one side has a failure, so the optional read below is known to hold
    // a value.
    ASSERT_EQ(r.falha.has_value(), c.falha.has_value());
    if (c.falha) {
        EXPECT_EQ(r.falha->tipo, *c.falha);
        // For a cycle the list starts and ends with the same product: mass, premix, mass. For a
        // total loss it holds just the product concerned.
        EXPECT_EQ(r.falha->produtos, c.produtosDaFalha);
    }
}

// The case name becomes part of the test name, so it has to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Casos, CalculaPlanoProducaoCasos, ::testing::ValuesIn(casos()),
                         [](const auto &info) { return std::string(info.param.nome); });

} // namespace
