// The customer × products positivation window: its menu row, the code that takes digits only,
// the refusals, the grids and the chart after a search, and both printed layouts.
#include "commercial/sales_menu_table.h"
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/form_registry.h"
#include "reports/tests/vendas_fixture.h"
#include "reports/ui/frm_pos_cli_pro.h"
#include "reports/ui/reports_windows.h"
#include "reports/ui/tests/foto_pagina.h"
#include "reports/ui/tests/janela_pela_linha.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// Gives customer 10 purchases in two years: one order in May 2023 for the base year and two in
// March 2024 for the period searched. The tests go through the same window by way of abre and
// preenche.
struct TelaPositivacao : ::testing::Test, reports::testing::VendasFixture {
    ScriptedMessages boxes;
    QList<report::Document> docs;

    TelaPositivacao()
    {
        report::setPreviewHook([this](const report::Document &d, const QString &) { docs << d; });
        produto(1, u"AGUA"_s, 1);
        produto(2, u"ARROZ"_s, 1);
        // May 10 moved back one year gives 10/05/2023, outside the March period but inside the
        // base year 2023. The columned layout prints it as 10/05/23.
        pedido({.codigo = 1, .data = dia(10, 5).addYears(-1), .itens = 0});
        item(1, 1, 1, 2, 10);
        item(1, 2, 2, 1, 8);
        // March: the 12th with both products, the 3rd with one, keyed in that order.
        pedido({.codigo = 2, .data = dia(12), .itens = 0});
        item(2, 1, 1, 3, 15);
        item(2, 2, 2, 1, 8);
        // The earlier date has the higher order number, so sorting by number instead of by date
        // would swap the bars in the chart.
        pedido({.codigo = 3, .data = dia(3), .itens = 0});
        item(3, 1, 2, 4, 32);
    }
    ~TelaPositivacao() override { report::setPreviewHook({}); }
    // The caller owns the window through the unique_ptr, so Qt's own deletion on close is switched
    // off.
    std::unique_ptr<TfrmPosCliPro> abre()
    {
        auto w = std::make_unique<TfrmPosCliPro>(db);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
    // Fills in a search that succeeds. The dates are plain text with a two-digit year, and the
    // customer's name is not loaded until the code field is left.
    void preenche(TfrmPosCliPro &w)
    {
        w.edtAnoBase->setValue(2023);
        w.edtDatIni->setText(u"01/03/24"_s);
        w.edtDatFim->setText(u"31/03/24"_s);
        w.edtCodCli->setText(u"10"_s);
        // Setting the text by code does not move the focus, so the exit handler has to be called
        // explicitly.
        w.edtCodCliExit();
    }
};

} // namespace

TEST_F(TelaPositivacao, TheMenuRowOpensItWithItsDefaultsAndItFitsTheScreen)
{
    {
        const auto criada = reports::testing::CriadaPelaLinha(db, u"Positiv.Cliente"_s);
        EXPECT_NE(qobject_cast<TfrmPosCliPro *>(criada.get()), nullptr);
        // The shared reference follows the window while it exists, and is checked inside the block
        // for that reason.
        EXPECT_EQ(frmPosCliPro.data(), criada.get());
    }
    EXPECT_TRUE(frmPosCliPro.isNull()) << "the reference is cleared when the window goes";
    auto w = abre();
    EXPECT_EQ(w->windowTitle(), u":: Positivação Cliente X Produtos ::"_s);
    EXPECT_EQ(w->edtAnoBase->value(), 2005);
    EXPECT_TRUE(w->rdbPadrao->isChecked());
    EXPECT_TRUE(w->dbeNome_Fantasia->isReadOnly());
    // The search runs before the layout check so that the grids and the chart are measured with
    // content.
    preenche(*w);
    ASSERT_TRUE(w->btnPesqClick());
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmPosCliPro"_s);
}

TEST_F(TelaPositivacao, TheCodeTakesDigitsOnlyAndTheRefusalsComeInOrder)
{
    auto w = abre();
    // Real key events are needed, because setText would bypass the filtering of keys. From 1, a, 0
    // the field keeps 10, and Backspace must still get through.
    QTest::keyClicks(w->edtCodCli, u"1a0"_s);
    EXPECT_EQ(w->edtCodCli->text(), u"10"_s);
    QTest::keyClick(w->edtCodCli, Qt::Key_Backspace);
    EXPECT_EQ(w->edtCodCli->text(), u"1"_s);

    // Printing depends on an earlier search, so it is refused in a window just opened.
    EXPECT_FALSE(w->BitBtn1Click());
    // There is no 32nd of March; the text is repeated in the message exactly as typed.
    w->edtDatIni->setText(u"32/03/24"_s);
    EXPECT_FALSE(w->btnPesqClick());
    w->edtDatIni->setText(u"31/03/24"_s);
    w->edtDatFim->setText(u"01/03/24"_s);
    EXPECT_FALSE(w->btnPesqClick());
    w->edtDatFim->setText(u"31/03/24"_s);
    // Customer 99 is not in the data. Leaving the field gives no message, since the count of four
    // is used up by the print and the three searches; the refusal comes with the search.
    w->edtCodCli->setText(u"99"_s);
    w->edtCodCliExit();
    EXPECT_FALSE(w->btnPesqClick());
    ASSERT_EQ(boxes.shown().size(), 4);
    EXPECT_EQ(boxes.shown()[0].text, u"Efetue a pesquisa para impressão !"_s);
    EXPECT_EQ(boxes.shown()[1].text, u"A data 32/03/24 é inválida."_s);
    EXPECT_EQ(boxes.shown()[2].text, u"A data inicial é maior que a data final"_s);
    EXPECT_EQ(boxes.shown()[3].text, u"Cliente não selecionado !"_s);
    EXPECT_TRUE(w->dbeNome_Fantasia->text().isEmpty());
}

TEST_F(TelaPositivacao, ASearchFillsTheGridsAndTheChartByDateAndBothLayoutsPrint)
{
    auto w = abre();
    preenche(*w);
    EXPECT_EQ(w->dbeNome_Fantasia->text(), u"ALFA"_s);
    ASSERT_TRUE(w->btnPesqClick());
    EXPECT_TRUE(w->stbPainel0->text().isEmpty());
    // One row per product, although there are three purchase lines in the period.
    EXPECT_EQ(w->dtgConsulta->model()->rowCount(), 2);
    EXPECT_EQ(w->dtgConsulta->model()->columnCount(), 14);
    EXPECT_EQ(w->dtgConsulta->model()->headerData(2, Qt::Horizontal).toString(), u"Qtd 1"_s);
    // Row 1 is ARROZ, and its first pair of columns is the order of the 3rd: 4 units for 32, so
    // the second value is the unit price, 32 / 4 = 8, and not the total.
    EXPECT_EQ(w->dtgConsulta->model()->index(1, 2).data().toString(), u"4,000"_s);
    EXPECT_EQ(w->dtgConsulta->model()->index(1, 3).data().toString(), u"8,00"_s);
    ASSERT_EQ(w->dtgPeriodos->model()->rowCount(), 2);
    EXPECT_EQ(w->dtgPeriodos->model()->index(0, 1).data().toString(), u"03/03/2024"_s);
    ASSERT_EQ(w->Series1->count(), 1);
    // barras points into the chart and is read again after the print, so it stays valid as long as
    // the window keeps the same set. The count is asserted before at() is used.
    const QBarSet *barras = w->Series1->barSets().front();
    ASSERT_EQ(barras->count(), 2);
    // The bars count different products, not units: one on the 3rd, though 4 units were bought,
    // and two on the 12th.
    EXPECT_EQ(barras->at(0), 1) << "the 3rd first, with one product";
    EXPECT_EQ(barras->at(1), 2);
    auto *eixo = qobject_cast<QBarCategoryAxis *>(w->DBChart1->chart()->axes(Qt::Horizontal).front());
    ASSERT_NE(eixo, nullptr);
    // The labels must follow the same date order as the bars, or each bar would stand under the
    // wrong day.
    EXPECT_EQ(eixo->categories(), (QStringList{u"03/03/24"_s, u"12/03/24"_s}));

    // The standard layout is selected at the start, so it is the first one printed.
    ASSERT_TRUE(w->BitBtn1Click());
    ASSERT_EQ(docs.size(), 1);
    QString dump = report::dumpPages(docs[0]);
    EXPECT_TRUE(dump.contains(u"text Período: 01/03/24 até 31/03/24\n"_s)) << dump.toStdString();
    EXPECT_TRUE(dump.contains(u"text 10 - ALFA\n"_s));
    EXPECT_TRUE(dump.contains(u"text Compras do Período\n"_s));
    reports::testing::fotoPagina(docs[0], u"TfrmPosCliPro-padrao"_s);
    EXPECT_EQ(barras->at(1), 2) << "the chart keeps its copy after the print";

    // The second layout prints from the search already made, with no new one in between. It adds
    // the base year, so the purchase of May 2023 appears here.
    w->rdbColunado->setChecked(true);
    ASSERT_TRUE(w->BitBtn1Click());
    ASSERT_EQ(docs.size(), 2);
    dump = report::dumpPages(docs[1]);
    EXPECT_TRUE(dump.contains(u"text Ano Base: 2023\n"_s)) << dump.toStdString();
    EXPECT_TRUE(dump.contains(u"text 10/05/23\n"_s));
    reports::testing::fotoPagina(docs[1], u"TfrmPosCliPro-colunado"_s);
}
