// The dashboards' figures as the charts draw them: donut remainder, scrolling width, progress
// bars, summary-box formats and the knob grid.
#include "reports/dashboard_dados.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;

namespace {

// Feeds short hand-made rows and texts to the functions that prepare chart data, and checks exact
// slices, widths, percentages and formatted numbers. No database is involved: each test builds its
// own input, calls one function and compares the result. The helper here labels values L1, L2 and
// so on in input order, so a test can tell from the label which row survived a cut. The tests
// share no state and can run in any order.
QList<LinhaDash> linhas(const QList<double> &valores)
{
    QList<LinhaDash> l;
    for (qsizetype i = 0; i < valores.size(); ++i)
        l.append({u"L%1"_s.arg(i + 1), valores[i]});
    return l;
}

} // namespace

TEST(DashboardDados, DonutTakesTwentyRowsAndTheRemainder)
{
    QList<double> vinte5;
    for (int i = 0; i < 25; ++i)
        vinte5.append(1.23456);
    // The values are read as percentages, so the last slice is what is missing to 100, not the sum
    // of the five rows cut: 20 x 1.23456 = 24.6912 leaves 75.3088, while the cut rows add up to
    // only 6.1728.
    const QList<LinhaDash> d = MontaGraficoDonut(linhas(vinte5), u"S"_s);
    ASSERT_EQ(d.size(), 21);
    EXPECT_EQ(d[19].descricao, u"L20"_s);
    EXPECT_EQ(d[20].descricao, u"Outros"_s);
    EXPECT_DOUBLE_EQ(d[20].valor, 75.3088); // 100 - 20 x 1.23456, 5 decimals

    struct Caso {
        QList<double> valores;
        const char *flag;
        qsizetype fatias;
        double outros;
    };
    // 40 + 30 + 20 = 90 leaves a fourth slice of 10, and a sum of exactly 100 adds none. The flag
    // is case-sensitive: "s" behaves like "N". An empty list stays empty even with "S", instead of
    // becoming one slice of 100.
    const Caso casos[] = {
        {{40, 30, 20}, "S", 4, 10},
        {{40, 30, 30}, "S", 3, 0},
        {{40, 30, 20}, "N", 3, 0},
        {{40, 30, 20}, "s", 3, 0},
        {{}, "S", 0, 0},
    };
    for (const Caso &c : casos) {
        const QList<LinhaDash> r = MontaGraficoDonut(linhas(c.valores), QString::fromUtf8(c.flag));
        ASSERT_EQ(r.size(), c.fatias) << c.flag;
        // Zero stands for no remainder slice; the check also keeps last() from being called on the
        // empty result.
        if (c.outros != 0) {
            EXPECT_EQ(r.last().descricao, u"Outros"_s);
            EXPECT_DOUBLE_EQ(r.last().valor, c.outros);
        }
    }
}

TEST(DashboardDados, ScrollWidthByRowCount)
{
    // The pairs sit on both sides of the steps: 10 rows still fit the narrowest width, the 11th
    // widens it, and 60 and 61 straddle the last step tested.
    const std::pair<int, int> casos[] = {{0, 290},   {10, 290},   {11, 490},  {20, 490},
                                         {21, 690},  {31, 1090},  {41, 2090}, {51, 3090},
                                         {60, 3090}, {61, 3590}};
    for (const auto &[n, w] : casos)
        EXPECT_EQ(LarguraRolagemGrafico(n), w) << n;
}

TEST(DashboardDados, ProgressBarsShareTheTotal)
{
    const QStringList legendas{u"Pedidos"_s, u"Faturado"_s, u"Devolvido"_s};
    const QList<BarraProgresso> b = MontaBarrasProgresso({u"1"_s, u"1"_s, u"2"_s}, legendas);
    ASSERT_EQ(b.size(), 3);
    EXPECT_DOUBLE_EQ(b[0].percentual, 25);
    EXPECT_DOUBLE_EQ(b[1].percentual, 25);
    EXPECT_DOUBLE_EQ(b[2].percentual, 50);
    EXPECT_EQ(b[2].legenda, u"Devolvido"_s);

    // A zero total must give 0 for each bar; a 0/0 division would give NaN, which compares equal
    // to nothing and would fail here.
    const QList<BarraProgresso> zero = MontaBarrasProgresso({u"0"_s, u"0"_s, u"0"_s}, legendas);
    for (const BarraProgresso &z : zero)
        EXPECT_DOUBLE_EQ(z.percentual, 0);

    const QList<BarraProgresso> t = MontaBarrasProgresso({u"1"_s, u"1"_s, u"1"_s}, legendas);
    EXPECT_DOUBLE_EQ(t[0].percentual, 33.3333); // 4 decimals
    const QList<BarraProgresso> m = MontaBarrasProgresso({u"1234567"_s, u"0"_s, u"0"_s}, legendas);
    EXPECT_EQ(m[0].texto, u"R$ 1.234.567"_s);
}

TEST(DashboardDados, SummaryBoxFormatsByMode)
{
    const QStringList legendas{u"A"_s, u"B"_s, u"C"_s, u"D"_s};
    struct Caso {
        const char *modo;
        QStringList valores;
        QStringList numeros;
    };
    // Input may use a point or a comma as decimal mark: "1234.5" and "2,25" both come out with
    // three decimals. In VENDAS the first box is rounded to a whole number, 1234567,89 becoming
    // 1.234.568. An unknown mode blanks the numbers but keeps the captions.
    const Caso casos[] = {
        {"PCP", {u"1234.5"_s, u"2,25"_s, u"12,5"_s, u"98765.4"_s},
         {u"1.234,500"_s, u"2,250"_s, u"12,5"_s, u"98.765"_s}},
        {"VENDAS", {u"1234567,89"_s, u"1500"_s, u"42"_s, u"3,5%"_s},
         {u"1.234.568"_s, u"1.500"_s, u"42"_s, u"3,5%"_s}},
        {"OUTRO", {u"1"_s, u"2"_s, u"3"_s, u"4"_s}, {u""_s, u""_s, u""_s, u""_s}},
    };
    for (const Caso &c : casos) {
        const CaixasResumo r = MontaCaixasResumo(c.valores, legendas, QString::fromUtf8(c.modo));
        EXPECT_EQ(r.numeros, c.numeros) << c.modo;
        EXPECT_EQ(r.textos, legendas) << c.modo;
    }
}

TEST(DashboardDados, KnobGroupRepeatsTheLastRow)
{
    const QList<LinhaDash> tres = linhas({7, 8, 9});
    const QList<LinhaDash> k = MontaGrupoKnobs(tres);
    // The group has five places: three rows are padded with copies of the third, six are cut to
    // five, and no rows give an empty group because there is nothing to repeat.
    ASSERT_EQ(k.size(), 5);
    EXPECT_EQ(k[0], tres[0]);
    EXPECT_EQ(k[2], tres[2]);
    EXPECT_EQ(k[3], tres[2]);
    EXPECT_EQ(k[4], tres[2]);
    EXPECT_TRUE(MontaGrupoKnobs({}).isEmpty());
    EXPECT_EQ(MontaGrupoKnobs(linhas({1, 2, 3, 4, 5, 6})).size(), 5);
}
