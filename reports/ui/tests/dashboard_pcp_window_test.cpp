// The production dashboard: the month's records in its boxes and charts, and a failing read
// leaving every chart empty with its message.
#include "framework/testing/layout_check.h"
#include "production/production_schema.h"
#include "framework/testing/scripted_messages.h"
#include "reports/tests/vendas_fixture.h"
#include "reports/ui/dashboard_graficos.h"
#include "reports/ui/frm_dashboard_pcp.h"

#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QPieSeries>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;

namespace {

// March 2024: record 1 makes 1234,5 kg of product 1 and loses 65,5; record 2 in February.
struct JanelaDashPCP : ::testing::Test, reports::testing::VendasFixture {
    // The production schema joins the list because the records below go into the PCP_ tables; the
    // other schemas serve the fixture's own products and company.
    JanelaDashPCP()
        : VendasFixture({app::registerAppSchema, commercial::registerCommercialSchema,
                         stock::registerStockSchema, sales::registerSalesSchema,
                         purchasing::registerPurchasingSchema, reports::registerReportsSchema,
                         production::registerProductionSchema})
    {
        produto(1, u"MACARRAO"_s, 1);
        produto(2, u"FARINHA"_s, 1);
        apontamento(1, dia(10), 1234.5, 65.5);
        // This record is here to be left out: if February were counted, the first box would read
        // 1.334,500 kg instead of 1.234,500 kg.
        apontamento(2, dia(10, 2), 100, 0);
        // The input row of record 1, with 1300 of FARINHA used and 12 lost. That 12 must stay out
        // of the loss box, which shows the 65,5 of the finished product alone.
        db.exec(u"INSERT INTO PCP_APONTAMENTO_PRODUCAO_INSUMOS (COD_EMP, COD_DIV, COD_APONT,"
                " COD_APONT_PROD, COD_PROD, QTD, PERDA) VALUES (1, 1, 1, 1, 2, 1300, 12)"_s);
    }
    // Writes a header and a single item tied to it by the same code. The item's product is fixed
    // at 1, so further records add weight but no second slice to the donut.
    void apontamento(int cod, const QDateTime &quando, double feito, double perda)
    {
        db.exec(u"INSERT INTO PCP_APONTAMENTO_PRODUCAO (COD_EMP, COD_DIV, COD_APONT, DT_HR_APONT)"
                " VALUES (1, 1, ?, ?)"_s,
                {cod, quando});
        db.exec(u"INSERT INTO PCP_APONTAMENTO_PRODUCAO_ITENS (COD_EMP, COD_DIV, COD_APONT,"
                " COD_PROD, QTD_PROD_LIQ, QTD_PERDA) VALUES (1, 1, ?, 1, ?, ?)"_s,
                {cod, feito, perda});
    }
};

} // namespace

TEST_F(JanelaDashPCP, TheMonthsRecords)
{
    // Declared before the window so that a message raised while it loads is already collected
    // here.
    tarvo::testing::ScriptedMessages caixas;
    TfrmDashboardPCP w(db, 1, 1);
    w.show();
    EXPECT_TRUE(caixas.texts().isEmpty()) << caixas.texts().join(u"\n"_s).toStdString();
    PainelPCP *p = w.painel;
    EXPECT_EQ(p->caixas->numero(0)->text(), u"1.234,500 kg"_s);
    EXPECT_EQ(p->caixas->numero(1)->text(), u"65,500 kg"_s);
    // 65,5 lost over 1300, which is 1234,5 made plus 65,5 lost, gives 5,038 %. Dividing by the
    // made weight alone would give 5,31 %.
    EXPECT_EQ(p->caixas->numero(2)->text(), u"5,04 %"_s);
    // One product made all of the month: one slice, no "Outros".
    ASSERT_EQ(p->donut->chart()->series().size(), 1);
    // The cast is unchecked and relies on the donut holding a pie series; the size assertion
    // before it keeps first() off an empty list.
    EXPECT_EQ(static_cast<QPieSeries *>(p->donut->chart()->series().first())->count(), 1);
    EXPECT_FALSE(p->empilhadas->grafico()->chart()->series().isEmpty());
    EXPECT_EQ(p->empilhadas->larguraPercentual(), 290);
    EXPECT_FALSE(p->linha->chart()->series().isEmpty());
    tarvo::testing::expectFitsClerkScreens(&w, u"TfrmDashboardPCP"_s);
}

TEST_F(JanelaDashPCP, AFailingReadShowsItsMessageAndNoCharts)
{
    tarvo::testing::ScriptedMessages caixas;
    TfrmDashboardPCP w(db, 1, 1);
    w.show();
    // Proves the first build filled the chart, so that finding it empty later means the failed
    // build cleared it.
    ASSERT_FALSE(w.painel->linha->chart()->series().isEmpty());
    // Swaps the window's reader for one that throws. The return type is spelled out because a
    // lambda that only throws would be deduced as returning void.
    w.leResumo = []() -> ResumoDash { throw std::runtime_error("tempo esgotado"); };
    EXPECT_FALSE(w.MontaDashboard());
    // Comparing the whole list also proves that a single box appeared, with the exception's text
    // at its end.
    EXPECT_EQ(caixas.texts(), QStringList{u"Houve um erro ao obter as informações do resumo "
                                          "mensal. Msg. original: tempo esgotado"_s});
    EXPECT_TRUE(w.painel->linha->chart()->series().isEmpty());
    EXPECT_TRUE(w.painel->donut->chart()->series().isEmpty());
    EXPECT_TRUE(w.painel->caixas->numero(0)->text().isEmpty());
}
