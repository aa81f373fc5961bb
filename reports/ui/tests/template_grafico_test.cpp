// The chart window over an in-memory dataset: the copied points, bar paging, the refused
// negative page size, the kinds and the controls they enable, and the caller's dataset closed
// while the chart is still drawn.
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/db/dataset.h"
#include "reports/ui/frm_template_grafico.h"

#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QLegend>
#include <QLineEdit>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QSpinBox>
#include <QStackedBarSeries>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// Shared setup for the tests below: a dataset with one label and one value column, and a record of
// the message boxes raised. A window made by abre is a local of its test, so it is destroyed
// before pontos, which it points to.
struct TemplateGrafico : ::testing::Test {
    db::Dataset pontos;
    ScriptedMessages boxes;

    explicit TemplateGrafico()
    {
        pontos.addFieldDef(u"ROTULO"_s, db::FieldType::String, 20);
        pontos.addFieldDef(u"VALOR"_s, db::FieldType::Float);
        pontos.CreateDataSet();
    }
    // Adds one row per value, labelled from P1 up, so {5, 6} gives P1=5 and P2=6. The final First
    // matters because the window reads from where the cursor stands; past the last row it copies
    // nothing.
    void registros(const QList<double> &valores)
    {
        for (int i = 0; i < valores.size(); ++i) {
            pontos.Append();
            pontos.FieldByName(u"ROTULO"_s).SetAsString(u"P%1"_s.arg(i + 1));
            pontos.FieldByName(u"VALOR"_s).SetAsFloat(valores[i]);
            pontos.Post();
        }
        pontos.First();
    }
    std::unique_ptr<TfrmTemplateGrafico> abre()
    {
        auto w = std::make_unique<TfrmTemplateGrafico>();
        // The unique_ptr owns the window; with delete on close left on, closing it would free it a
        // second time.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->setWindowTitle(u"Produtividade"_s);
        w->TituloGrafico = u"Pedidos"_s;
        w->SubtituloGrafico = u"Por hora"_s;
        w->CampoValor = u"VALOR"_s;
        w->CampoRotulo = u"ROTULO"_s;
        w->DataSetGrafico = &pontos;
        w->AtualizaGrafico();
        w->show();
        return w;
    }
    // The bars on display: label and value of each.
    static QStringList barras(const TfrmTemplateGrafico &w)
    {
        QStringList out;
        // Bar i is its own set and its value sits at category i, hence at(i) on set i: the third
        // bar is read from the third set at index 2.
        const QList<QBarSet *> sets = w.SerieBarras->barSets();
        for (int i = 0; i < sets.size(); ++i)
            out << u"%1=%2"_s.arg(sets[i]->label()).arg(sets[i]->at(i));
        return out;
    }
};

TEST_F(TemplateGrafico, TenRecordsAtThreePointsAPageMakeFourPages)
{
    registros({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    auto w = abre();
    // SpnPts is still 0, which puts all ten records on a single page.
    EXPECT_EQ(w->edtTotalPagina->text(), u"1"_s);
    EXPECT_EQ(barras(*w).size(), 10);
    w->btnProximaPagina->click();
    EXPECT_EQ(w->edtPaginaAtual->text(), u"1"_s) << "0 points a page: the arrows do nothing";

    // Ten records by three round up to four pages of 3, 3, 3 and 1.
    w->SpnPts->setValue(3);
    EXPECT_EQ(w->edtTotalReg->text(), u"10"_s);
    EXPECT_EQ(w->edtTotalPagina->text(), u"4"_s);
    EXPECT_EQ(barras(*w), (QStringList{u"P1=1"_s, u"P2=2"_s, u"P3=3"_s}));
    // Five clicks from page 1 would reach page 6, so this also shows that the arrow stops at the
    // last page, which holds just the tenth record.
    for (int i = 0; i < 5; ++i)
        w->btnProximaPagina->click();
    EXPECT_EQ(w->edtPaginaAtual->text(), u"4"_s);
    EXPECT_EQ(barras(*w), QStringList{u"P10=10"_s});
    w->btnPaginaAnterior->click();
    EXPECT_EQ(w->edtPaginaAtual->text(), u"3"_s);
    // Page 3 begins after two full pages, at record 2 * 3 + 1 = 7.
    EXPECT_EQ(barras(*w), (QStringList{u"P7=7"_s, u"P8=8"_s, u"P9=9"_s}));
    EXPECT_TRUE(boxes.empty());
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frmTemplateGrafico"_s);
}

TEST_F(TemplateGrafico, NegativePointsAPageAreRefusedAndSetBackToZero)
{
    registros({5, 6});
    auto w = abre();
    // The spin box signals the change inside setValue, so the message and the reset to 0 have
    // happened by the next line. The reset itself must raise no second message, as texts() is
    // compared with a list of one.
    w->SpnPts->setValue(-1);
    EXPECT_EQ(boxes.texts(), QStringList{u"Não é permitido seleção de valores abaixo de 0."_s});
    EXPECT_EQ(boxes.last().icon, MessageIcon::Information);
    EXPECT_EQ(w->SpnPts->value(), 0);
    EXPECT_EQ(w->edtTotalPagina->text(), u"1"_s);
    EXPECT_EQ(barras(*w).size(), 2);
}

TEST_F(TemplateGrafico, ClosingTheCallersDatasetLeavesTheChartDrawable)
{
    registros({2.4, 7.6, 10});
    auto w = abre();
    // From here on the window has just its own copies to draw from; the later switches of kind
    // must not go back to pontos.
    pontos.Close();
    // Values are rounded, not cut: 2.4 becomes 2 and 7.6 becomes 8. The line series below carries
    // the same rounded 8.
    EXPECT_EQ(w->Valores(), (QStringList{u"2"_s, u"8"_s, u"10"_s})) << "whole numbers";
    EXPECT_EQ(w->Rotulos(), (QStringList{u"P1"_s, u"P2"_s, u"P3"_s}));
    EXPECT_EQ(w->dbChartBarras->chart()->title(), u"Pedidos - Por hora"_s);

    w->rdgTipoGrafico->setCurrentText(u"Linhas"_s);
    EXPECT_EQ(w->TipoGrafico, u"Linhas"_s);
    ASSERT_EQ(w->SerieLinhas->count(), 3);
    EXPECT_EQ(w->SerieLinhas->at(1).y(), 8);

    w->rdgTipoGrafico->setCurrentText(u"Pizza"_s);
    ASSERT_EQ(w->SeriePizza->count(), 3);
    EXPECT_EQ(w->SeriePizza->slices().at(2)->value(), 10);
    EXPECT_EQ(w->SeriePizza->slices().at(2)->label(), u"P3"_s) << "marks by label";
    EXPECT_EQ(w->GraficoVisivel(), w->dbChartPizza);
    const report::Document doc = w->DocumentoGrafico();
    ASSERT_EQ(doc.pages.size(), 1u);
    ASSERT_EQ(doc.pages[0].elements.size(), 1u);
    EXPECT_EQ(doc.pages[0].elements[0].text, u"dbChartPizza"_s) << "prints the chart on display";
    EXPECT_FALSE(doc.pages[0].elements[0].image.isNull());
    tarvo::testing::salvaFoto(doc.pages[0].elements[0].image, u"frmTemplateGrafico-pizza"_s);
}

TEST_F(TemplateGrafico, KindsEnableTheirControlsAndMoveThePieLegend)
{
    registros({1, 2});
    auto w = abre();
    EXPECT_EQ(w->TipoGrafico, u"Barras"_s);
    EXPECT_EQ(w->windowTitle(), u"Produtividade"_s);
    w->rdgTipoGrafico->setCurrentText(u"Pizza"_s);
    for (QWidget *c : {static_cast<QWidget *>(w->CmbEstilo), static_cast<QWidget *>(w->SpnPts),
                       static_cast<QWidget *>(w->btnProximaPagina)})
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    EXPECT_EQ(w->dbChartPizza->chart()->legend()->alignment(), Qt::AlignTop);
    w->RgLegPos->setCurrentText(u"Esquerda"_s);
    EXPECT_EQ(w->dbChartPizza->chart()->legend()->alignment(), Qt::AlignTop)
        << "the pie follows only above and below";
    EXPECT_EQ(w->dbChartBarras->chart()->legend()->alignment(), Qt::AlignLeft);
    w->RgLegPos->setCurrentText(u"Abaixo"_s);
    EXPECT_EQ(w->dbChartPizza->chart()->legend()->alignment(), Qt::AlignBottom);

    w->cbbEstiloMarcacoes->setCurrentText(u"Rótulo e Valor"_s);
    EXPECT_EQ(w->SeriePizza->slices().at(1)->label(), u"P2 2"_s);
    w->CkMarcas->setChecked(false);
    EXPECT_FALSE(w->SeriePizza->slices().at(1)->isLabelVisible());
    EXPECT_TRUE(w->cbbEstiloMarcacoes->isHidden());
    // The pie is on display here, yet the line chart is checked: the legend switch reaches a chart
    // that is not the current one.
    w->CkLegenda->setChecked(false);
    EXPECT_FALSE(w->dbChartLinha->chart()->legend()->isVisible());

    w->rdgTipoGrafico->setCurrentText(u"Barras"_s);
    EXPECT_TRUE(w->CmbEstilo->isEnabled());
    EXPECT_TRUE(w->SpnPts->isEnabled());
    EXPECT_EQ(barras(*w), (QStringList{u"P1=1"_s, u"P2=2"_s}));
}

TEST_F(TemplateGrafico, ADatasetAtItsEndDrawsNothingButCountsItsRecords)
{
    registros({1, 2, 3});
    // Last stands on the final row and Next steps past it, so the window finds nothing left to
    // read. The count of 3 therefore cannot come from the copied points.
    pontos.Last();
    pontos.Next();
    auto w = abre();
    EXPECT_TRUE(w->Valores().isEmpty());
    EXPECT_TRUE(barras(*w).isEmpty());
    EXPECT_EQ(w->edtTotalReg->text(), u"3"_s);
}

TEST_F(TemplateGrafico, TheGlobalReferenceIsClearedWhenTheWindowCloses)
{
    registros({1});
    frmTemplateGrafico = new TfrmTemplateGrafico;
    frmTemplateGrafico->show();
    ASSERT_TRUE(frmTemplateGrafico);
    frmTemplateGrafico->close();
    // Delete on close posts a deferred delete, and no event loop is running here to deliver it.
    // Sending those events by hand destroys the window, and the global reference must then read as
    // null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(frmTemplateGrafico);
}

} // namespace
