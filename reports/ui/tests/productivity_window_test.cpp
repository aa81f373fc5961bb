// The seller productivity window over a small company: its menu row and defaults, the channel
// that enables the registration date, the refusals, the printed table and the chart window
// that is reused and keeps its rows after the print.
#include "commercial/sales_menu_table.h"
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/form_registry.h"
#include "reports/tests/vendas_fixture.h"
#include "reports/ui/frm_produtividade_vendedor.h"
#include "reports/ui/reports_windows.h"

#include <QApplication>
#include <QBarSet>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QRadioButton>
#include <QStackedBarSeries>
#include <QStatusBar>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// Three orders with set registration times are seeded: two at 08:15 on 4 March and one at 15:40 on
// 6 March. The tests open the productivity window over them, change its channel, dates and
// grouping, and compare the arguments it builds, the pages it prints and the bars it charts. The
// chart windows hang on global pointers, one for each grouping, and can outlive the test body, so
// the destructor deletes them and the next test starts without them.
struct TelaProdutividade : ::testing::Test, reports::testing::VendasFixture {
    ScriptedMessages boxes;
    QList<report::Document> docs;

    TelaProdutividade()
    {
        report::setPreviewHook([this](const report::Document &d, const QString &) { docs << d; });
        // The menu test creates the window by class name alone and passes no database, so the
        // connection is placed in the application context first.
        db::TRyApplicationContext::SetConnections(&db);
        forgetFormClasses();
        registerReportsWindows();
        pedido({.codigo = 1, .data = dia(4), .valor = 10});
        pedido({.codigo = 2, .data = dia(4), .valor = 20});
        pedido({.codigo = 3, .data = dia(6), .valor = 30});
        db.exec(u"UPDATE PV_PEDIDO SET DATA_HORA_CADASTRO = ? WHERE COD_PED IN (1, 2)"_s,
                {dia(4, 3, QTime(8, 15))});
        db.exec(u"UPDATE PV_PEDIDO SET DATA_HORA_CADASTRO = ? WHERE COD_PED = 3"_s,
                {dia(6, 3, QTime(15, 40))});
    }
    ~TelaProdutividade() override
    {
        for (QWidget *w : QList<QWidget *>{frmGraficoProdPorHora, frmGraficoProdPorDia,
                                           frmGraficoProdPorMes})
            delete w;
        forgetFormClasses();
        report::setPreviewHook({});
    }
    std::unique_ptr<TfrmProdutividade_Vendedor> abre()
    {
        auto w = std::make_unique<TfrmProdutividade_Vendedor>(db);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        // An early start date brings the orders of 4 to 7 March inside the period; the end date
        // stays at the window's default.
        w->wwdtpIni->setDate(QDate(2024, 3, 1));
        return w;
    }
    // Reads the chart as label=value texts. Set i is read at position i, so bar 1 comes from the
    // second set's second value, as in "15:00 às 15:59=1"; values a set holds at other positions
    // are not looked at.
    static QStringList barras(const TfrmGraficoProdutividade &g)
    {
        QStringList out;
        const QList<QBarSet *> sets = g.Series1->barSets();
        for (int i = 0; i < sets.size(); ++i)
            out << u"%1=%2"_s.arg(sets[i]->label()).arg(sets[i]->at(i));
        return out;
    }
};

} // namespace

TEST_F(TelaProdutividade, TheMenuRowOpensItWithItsDefaultsAndItFitsTheScreen)
{
    const commercial::LinhaMenuVendas *linha =
        commercial::LinhaMenuVendasPorCaption(u"Produtividade dos Vendedores"_s);
    ASSERT_NE(linha, nullptr);
    std::unique_ptr<QWidget> criada(CriaFormPorNome(linha->classe));
    EXPECT_NE(qobject_cast<TfrmProdutividade_Vendedor *>(criada.get()), nullptr);
    auto w = abre();
    EXPECT_EQ(w->windowTitle(), u":: Produtividade dos Vendedores ::"_s);
    EXPECT_EQ(w->cbbFilial->currentText(), u"000-TODAS"_s);
    EXPECT_EQ(w->cbbVendedor->currentText().left(4), u"005-"_s) << "first seller by name, ANA";
    EXPECT_EQ(w->cbbTipoMovto->currentText().left(3), u"000"_s);
    EXPECT_EQ(w->cbbCanalVenda->currentText(), u"0-TODOS"_s);
    EXPECT_TRUE(w->rbPorHora->isChecked());
    EXPECT_TRUE(w->rbDtEmissao->isChecked());
    EXPECT_FALSE(w->rbDtCadastro->isEnabled());
    // value(0) gives null on an empty toolbar, so a missing action fails the comparison instead of
    // reading out of range.
    EXPECT_EQ(w->tblBottom->actions().value(0), w->actGrafico);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmProdutividade_Vendedor"_s);
}

TEST_F(TelaProdutividade, TheHandheldChannelEnablesTheRegistrationDateAndAllGoesBack)
{
    auto w = abre();
    w->cbbCanalVenda->setCurrentText(u"2-AFV"_s);
    EXPECT_TRUE(w->rbDtCadastro->isEnabled());
    w->rbDtCadastro->setChecked(true);
    ArgsProdutividade a;
    ASSERT_TRUE(w->Parametros(a, false));
    EXPECT_EQ(a.PCANAL_VENDA, 2);
    EXPECT_EQ(a.PTIPO_DT, 2);
    // Going back to all channels has to move the mark as well as disable the button: a disabled
    // but checked registration date could still send PTIPO_DT 2.
    w->cbbCanalVenda->setCurrentText(u"0-TODOS"_s);
    EXPECT_FALSE(w->rbDtCadastro->isEnabled());
    EXPECT_TRUE(w->rbDtEmissao->isChecked());
    ASSERT_TRUE(w->Parametros(a, false));
    EXPECT_EQ(a.PCANAL_VENDA, 0);
    EXPECT_EQ(a.PTIPO_DT, 0);
    EXPECT_EQ(a.PCOD_VEND, 5);
    EXPECT_EQ(a.PCOD_EMP, 1);
}

TEST_F(TelaProdutividade, RefusalsRunNothingAndLeaveTheCursorAndStatusClear)
{
    auto w = abre();
    w->wwdtpIni->setDate(QDate(2024, 3, 26));
    EXPECT_FALSE(w->actImprimirExecute());
    EXPECT_EQ(boxes.texts(), QStringList{u"Data final menor que inicial"_s});
    // An override cursor belongs to the whole application, so one left behind by a refused run
    // would stay on the other windows too.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(w->stbPainel0->text().isEmpty());
    EXPECT_TRUE(docs.isEmpty());
    boxes.clear();
    EXPECT_EQ(w->actGraficoExecute(), nullptr);
    EXPECT_EQ(boxes.texts(), QStringList{u"Data final menor que inicial"_s});
    EXPECT_FALSE(frmGraficoProdPorHora);
    boxes.clear();
    // The boundary of the date check: the same day at both ends is a valid period.
    w->wwdtpIni->setDate(QDate(2024, 3, 25));
    w->wwdtpFim->setDate(QDate(2024, 3, 25));
    EXPECT_TRUE(w->actImprimirExecute()) << "equal dates pass";
    EXPECT_TRUE(boxes.empty());
}

TEST_F(TelaProdutividade, PrintsTheTableAndChartsTheCountsInAReusedWindow)
{
    auto w = abre();
    ASSERT_TRUE(w->actImprimirExecute());
    ASSERT_EQ(docs.size(), 1);
    const QString dump = report::dumpPages(docs[0]);
    EXPECT_TRUE(dump.contains(u"08:00 às 08:59"_s)) << dump.toStdString();
    EXPECT_TRUE(dump.contains(u"Média de Pedidos por Hora:"_s));

    TfrmGraficoProdutividade *g = w->actGraficoExecute();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g, frmGraficoProdPorHora.data());
    EXPECT_EQ(g->windowTitle(), u":: Produtividade dos Vendedores Por Hora ::"_s);
    EXPECT_EQ(barras(*g), (QStringList{u"08:00 às 08:59=2"_s, u"15:00 às 15:59=1"_s}));
    ASSERT_TRUE(w->actImprimirExecute());
    EXPECT_EQ(barras(*g).size(), 2) << "the print leaves the chart's copy alone";

    pedido({.codigo = 4, .data = dia(7), .valor = 40});
    db.exec(u"UPDATE PV_PEDIDO SET DATA_HORA_CADASTRO = ? WHERE COD_PED = 4"_s,
            {dia(7, 3, QTime(15, 5))});
    // The order added at 15:05 raises the 15:00 bar from 1 to 2. The list still has two entries,
    // so the reused window replaces its rows and does not append to them.
    EXPECT_EQ(w->actGraficoExecute(), g) << "reused";
    EXPECT_EQ(barras(*g), (QStringList{u"08:00 às 08:59=2"_s, u"15:00 às 15:59=2"_s}));

    w->rbPorDia->setChecked(true);
    TfrmGraficoProdutividade *dias = w->actGraficoExecute();
    ASSERT_NE(dias, nullptr);
    EXPECT_NE(dias, g);
    // The bars of the daily chart are weekdays: 4 March 2024 is a Monday with two orders, 6 March
    // a Wednesday and 7 March a Thursday. Tuesday had no order and gets no bar.
    EXPECT_EQ(barras(*dias), (QStringList{u"Segunda=2"_s, u"Quarta=1"_s, u"Quinta=1"_s}));
    tarvo::testing::expectFitsClerkScreens(g, u"TfrmGraficoProdPorHora"_s);
    tarvo::testing::salvaFoto(g->DocumentoGrafico().pages.at(0).elements.at(0).image,
                              u"TfrmGraficoProdPorHora-impresso"_s);
}
