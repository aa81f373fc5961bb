// The sales dashboard's routines over a small March: rankings as percentages of the month,
// cancelled orders left out, another company and another month ignored, the summary and the
// twelve months; every read goes through an index.
#include "framework/testing/statement_plans.h"
#include "reports/dashboard_vendas.h"
#include "reports/tests/vendas_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;

namespace {

// March 2024: ANA 60,00 (orders 1 and 2), CARLA 40,00 (order 3), order 4 cancelled; order 5
// in February, order 6 of company 2.
struct DashVendas : ::testing::Test, reports::testing::VendasFixture {
    // The orders that must not count carry large amounts, so letting one in would visibly upset
    // the shares: with order 4's 500 the month would total 600 and ANA's 60 would fall from 60% to
    // 10%. Order 3 has status A and still counts.
    DashVendas()
    {
        produto(1, u"ARROZ"_s, 1);
        pedido({.codigo = 1, .data = dia(5), .valor = 20, .vendedor = 5, .cliente = 10});
        pedido({.codigo = 2, .data = dia(6), .valor = 40, .vendedor = 5, .cliente = 11});
        pedido({.codigo = 3, .data = dia(7), .valor = 40, .vendedor = 12, .cliente = 10,
                .situacao = u"A"_s});
        pedido({.codigo = 4, .data = dia(8), .valor = 500, .vendedor = 7, .situacao = u"C"_s});
        pedido({.codigo = 5, .data = dia(8, 2), .valor = 70, .vendedor = 7});
        pedido({.codigo = 6, .data = dia(8), .valor = 900, .vendedor = 7, .empresa = 2});
    }
};

} // namespace

TEST_F(DashVendas, SellerRankingIsTheMonthsShare)
{
    // The counted orders total exactly 100, so each share equals the amount sold: ANA 20 + 40 =
    // 60, CARLA 40. BRUNO has only a cancelled order, one from February and one of company 2, so
    // he gets no row.
    const ResultadoDash r = PRC_ERP_DASH_TOP(db, 1, 1, RankingDash::Vendedores);
    ASSERT_EQ(r.linhas.size(), 2);
    EXPECT_EQ(r.linhas[0], (LinhaDash{u"ANA"_s, 60}));
    EXPECT_EQ(r.linhas[1], (LinhaDash{u"CARLA"_s, 40}));
    EXPECT_EQ(r.legendas.value(u"PCAPTION_DONUT_1"_s), u"Vendas por vendedor (%)"_s);
    // The shares add up to 100: the donut gets no "Outros".
    EXPECT_EQ(MontaGraficoDonut(r.linhas, u"S"_s).size(), 2);

    // The same orders grouped by customer: customer 10 has orders 1 and 3, 20 + 40 = 60, across
    // two sellers.
    const ResultadoDash clientes = PRC_ERP_DASH_TOP(db, 1, 1, RankingDash::Clientes);
    ASSERT_EQ(clientes.linhas.size(), 2);
    EXPECT_EQ(clientes.linhas[0], (LinhaDash{u"ALFA LTDA"_s, 60}));
    const ResultadoDash cidades = PRC_ERP_DASH_TOP(db, 1, 1, RankingDash::Cidades);
    ASSERT_FALSE(cidades.linhas.isEmpty());
    // Only the sum is checked, whether the customers fall in one city or two; the size test avoids
    // reading a second row that may not exist.
    EXPECT_DOUBLE_EQ(cidades.linhas[0].valor + (cidades.linhas.size() > 1 ? cidades.linhas[1].valor : 0), 100);
    EXPECT_EQ(cidades.legendas.value(u"PCAPTION_PERIODO"_s), u"Período: 01/03/2024 a 31/03/2024"_s);
}

TEST_F(DashVendas, SummaryAndMonths)
{
    const ResumoDash r = PRC_ERP_DASH_TOT_FATURAMENTO(db, 1, 1);
    // The boxes leave the cancelled order out: 100 over 3 orders gives 33.33. They are plain texts
    // with a decimal point, which MontaCaixasResumo then formats.
    EXPECT_EQ(r.caixas, (QStringList{u"100.00"_s, u"33.33"_s, u"3"_s, u"2"_s}));
    // The bars, unlike the boxes, include cancelled sales: 40 is order 3 with status A, 60 is
    // orders 1 and 2, and 500 is the cancelled order 4.
    EXPECT_EQ(r.barras, (QStringList{u"40"_s, u"60"_s, u"500"_s}));
    const CaixasResumo c = MontaCaixasResumo(r.caixas, r.legendasCaixas, u"VENDAS"_s);
    EXPECT_EQ(c.numeros[0], u"100"_s);

    const FaturamentoDash f = PRC_ERP_DASH_VDA_PESO_CUSTO(db, 1, 1);
    // Twelve months come back, oldest first and ending with the current one, though the orders
    // above fall in only two of them. Index 10 is therefore February, with order 5's 70.
    ASSERT_EQ(f.meses.size(), 12);
    EXPECT_EQ(f.meses.last().MES_ANO, u"03/2024"_s);
    EXPECT_DOUBLE_EQ(f.meses.last().VR_FATURAMENTO, 100);
    EXPECT_DOUBLE_EQ(f.meses[10].VR_FATURAMENTO, 70);
    EXPECT_EQ(f.meses.first().MES_ANO, u"04/2023"_s);
}

TEST_F(DashVendas, EveryReadGoesThroughAnIndex)
{
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    // Each ranking groups by something different and so may read other tables; all five are run to
    // have their statements recorded.
    for (const RankingDash t : {RankingDash::Cidades, RankingDash::Produtos, RankingDash::Fabricantes,
                                RankingDash::Clientes, RankingDash::Vendedores})
        PRC_ERP_DASH_TOP(db, 1, 1, t);
    PRC_ERP_DASH_VDA_PESO_CUSTO(db, 1, 1);
    PRC_ERP_DASH_TOT_FATURAMENTO(db, 1, 1);
    db.setStatementRecorder(nullptr);
    // The test passes when this list is empty; otherwise each scan is reported with its plan line
    // and SQL, without stopping at the first.
    for (const tarvo::testing::PlanScan &s :
         tarvo::testing::ScansOfBigTables(db, gravador.statements()))
        ADD_FAILURE() << "reads " << s.table.toStdString() << " whole ("
                      << s.planLine.toStdString() << ")\n  "
                      << tarvo::testing::OneLine(s.sql).toStdString();
}
