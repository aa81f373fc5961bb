// The sales dashboard window: its figures from the month's orders, and a failing ranking
// leaving what it did not read empty, with its message.
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "reports/tests/vendas_fixture.h"
#include "reports/ui/dashboard_graficos.h"
#include "reports/ui/frm_dashboard_vendas.h"

#include <QChart>
#include <QChartView>
#include <QDial>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPieSeries>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;

namespace {

// Counts the slices of the chart's first series, or returns 0 when the chart has none, which is
// how a cleared donut looks. The cast is unchecked, so pass a view that holds a pie.
qsizetype fatias(QChartView *v)
{
    const QList<QAbstractSeries *> s = v->chart()->series();
    if (s.isEmpty())
        return 0;
    return static_cast<QPieSeries *>(s.first())->count();
}

// Three March orders worth 20, 40 and 40, from two sellers and three customers. Seller 5 has 60 of
// the 100 and seller 12 the other 40; the expected percentages below depend on these values.
struct JanelaDashVendas : ::testing::Test, reports::testing::VendasFixture {
    JanelaDashVendas()
    {
        produto(1, u"ARROZ"_s, 1);
        pedido({.codigo = 1, .data = dia(5), .valor = 20, .vendedor = 5, .cliente = 10});
        pedido({.codigo = 2, .data = dia(6), .valor = 40, .vendedor = 5, .cliente = 11});
        // Situation A makes this order the open one. Its 40 still counts in the month's 100 and is
        // the whole open part of the progress bar.
        pedido({.codigo = 3, .data = dia(7), .valor = 40, .vendedor = 12, .cliente = 12,
                .situacao = u"A"_s});
        // Levels the item totals at 10 apiece, leaving the order values as given above.
        db.exec(u"UPDATE PV_PED_ITEM SET VR_TOTAL = 10 WHERE COD_EMP = 1"_s);
    }
};

} // namespace

TEST_F(JanelaDashVendas, ShowsTheMonthsFigures)
{
    tarvo::testing::ScriptedMessages caixas;
    TfrmDashboardVendas w(db, 1, 1);
    w.show();
    EXPECT_TRUE(caixas.texts().isEmpty()) << caixas.texts().join(u"\n"_s).toStdString();
    PainelVendas *p = w.painel;
    EXPECT_TRUE(p->Carregado());
    EXPECT_EQ(fatias(p->donut), 2); // ANA 60 %, CARLA 40 %: no "Outros"
    EXPECT_EQ(p->caixas->numero(0)->text(), u"R$ 100"_s);
    EXPECT_EQ(p->caixas->numero(2)->text(), u"3"_s);
    // The bar counts in hundredths of a percent: 40 of 100 is 40,00 %, hence 4000.
    EXPECT_EQ(p->progresso->barra(0)->value(), 4000); // open 40 of 100
    EXPECT_EQ(p->knobs->rotulo(2, 0)->text(), u"BETA LTDA\n40,00%"_s);
    // Three customers: the fourth and fifth dials repeat the third.
    EXPECT_EQ(p->knobs->rotulo(2, 4)->text(), p->knobs->rotulo(2, 2)->text());
    // The period is the whole calendar month, running past the orders' own days up to the 31st.
    EXPECT_EQ(p->captionPeriodDonut->text(), u"Período: 01/03/2024 a 31/03/2024"_s);
    tarvo::testing::expectFitsClerkScreens(&w, u"TfrmDashboardVendas"_s);
}

TEST_F(JanelaDashVendas, AFailingManufacturerRankingLeavesTheRestEmpty)
{
    tarvo::testing::ScriptedMessages caixas;
    TfrmDashboardVendas w(db, 1, 1);
    w.show();
    ASSERT_EQ(fatias(w.painel->donut), 2);
    // Keeps the original reader, because the replacement captures it by value and passes the other
    // rankings on to it. Calling w.leRanking from inside the replacement would call the
    // replacement itself.
    const auto normal = w.leRanking;
    w.leRanking = [normal](RankingDash t) {
        if (t == RankingDash::Fabricantes)
            throw std::runtime_error("falha de leitura");
        return normal(t);
    };
    // Runs a second build over a window already filled by the first, so stale figures would show
    // up in the checks that follow.
    EXPECT_FALSE(w.MontaDashboard());
    EXPECT_EQ(caixas.texts(),
              QStringList{u"Houve um erro ao obter as informações do ranking de fabricantes. "
                          "Msg. original: falha de leitura"_s});
    PainelVendas *p = w.painel;
    // Cities and products were read by this build and stay; from the manufacturers on the
    // charts are empty, not the previous build's.
    EXPECT_FALSE(p->barras->chart()->series().isEmpty());
    // The dial rows follow the reading order: row 0 holds the products, read before the failure,
    // row 1 the manufacturers that failed, and row 2 the customers, never reached.
    EXPECT_FALSE(p->knobs->rotulo(0, 0)->text().isEmpty());
    EXPECT_TRUE(p->knobs->rotulo(1, 0)->text().isEmpty());
    EXPECT_TRUE(p->knobs->rotulo(2, 0)->text().isEmpty());
    EXPECT_EQ(fatias(p->donut), 0);
    EXPECT_TRUE(p->area->chart()->series().isEmpty());
    EXPECT_TRUE(p->caixas->numero(0)->text().isEmpty());
}

// Needs no database, so it is a plain TEST without the fixture.
TEST(GraficosDash, ScrollingChartWidensWithItsRows)
{
    GraficoRolagem g(u"bar-chart"_s, 100);
    g.resize(400, 150);
    g.show();
    g.ajustaLargura(5);
    EXPECT_EQ(g.larguraPercentual(), 290);
    g.ajustaLargura(61);
    EXPECT_EQ(g.larguraPercentual(), 3590);
    // At 3590 % of a 400 pixel view the chart is far beyond the 4000 pixels asked for here. This
    // checks that the percentage reaches the real widget and is not just stored.
    EXPECT_GT(g.grafico()->width(), 10 * g.width());
}

TEST_F(JanelaDashVendas, FullScreenAndBackWithoutReadingAgain)
{
    tarvo::testing::ScriptedMessages caixas;
    QMdiArea area;
    // On the heap because the MDI subwindow becomes its parent and Qt deletes children with their
    // parent; a window on the stack would be destroyed twice.
    auto *w = new TfrmDashboardVendas(db, 1, 1);
    area.addSubWindow(w)->setAttribute(Qt::WA_DeleteOnClose);
    area.show();
    w->show();
    ASSERT_EQ(fatias(w->painel->donut), 2);
    db::StatementRecorder gravador;
    // Attached after the first load, so whatever it records comes from the two clicks.
    db.setStatementRecorder(&gravador);
    QTest::mouseClick(w->tbtnExpandirTela, Qt::LeftButton);
    // With no parent the window has left the MDI area and stands as a top-level one.
    EXPECT_EQ(w->parentWidget(), nullptr);
    EXPECT_EQ(w->tbtnExpandirTela->text(), u"Diminuir -"_s);
    QTest::mouseClick(w->tbtnExpandirTela, Qt::LeftButton);
    EXPECT_NE(qobject_cast<QMdiSubWindow *>(w->parentWidget()), nullptr);
    EXPECT_EQ(w->tbtnExpandirTela->text(), u"Tela cheia +"_s);
    // Detached before the checks because the recorder is local to this test while the database
    // belongs to the fixture, which outlives it.
    db.setStatementRecorder(nullptr);
    EXPECT_TRUE(gravador.statements().empty()); // re-shown, not rebuilt
    EXPECT_EQ(fatias(w->painel->donut), 2);
    EXPECT_TRUE(caixas.texts().isEmpty());
}
