/*
 * Follows one chart description to its outputs: the text of a page dump, the image painted into a
 * page element, and the live QChart of a screen view. The line and bar checks share the small
 * chart made by duasLinhas, while the pie check builds its own. buildChart is run twice on the
 * same view in the screen tests, so they also cover replacing what an earlier call left there.
 */
#include "framework/report/chart.h"
#include "framework/report/page_dump.h"
#include "framework/report/ui/chart_view.h"
#include "framework/report/ui/report_preview.h"

#include <QBarSeries>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tarvo::report;

namespace {

Chart duasLinhas()
{
    Chart c;
    c.kind = ChartKind::Lines;
    c.title = u"Produção mensal"_s;
    c.categories = {u"1"_s, u"2"_s, u"3"_s};
    // The first series has an invalid QColor, so no colour of its own, and the second an explicit
    // red: both cases get drawn.
    c.series = {{u"Açúcar"_s, QColor(), {0, 12, 0}}, {u"Sal"_s, QColor(Qt::red), {5, 0, 7}}};
    return c;
}

int pixelsNotWhite(const QImage &img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixelColor(x, y) != QColor(Qt::white) ? 1 : 0;
    return n;
}

} // namespace

TEST(Chart, PageDumpShowsTheSeriesOfAChartElement)
{
    Document doc;
    doc.pages.emplace_back();
    doc.pages.back().elements.push_back(chartElement(duasLinhas(), 10, 20, 100, 50));
    EXPECT_EQ(dumpPages(doc), u"1 10.0 20.0 chart 100.0x50.0 Produção mensal | lines | 1;2;3\n"
                              "  Açúcar: 0; 12; 0\n"
                              "  Sal: 5; 0; 7\n"_s);
    // The image is sized at 5 pixels per millimetre: 100 x 50 mm gives 500 x 250.
    EXPECT_EQ(doc.pages.back().elements.back().image.size(), QSize(500, 250));
    EXPECT_GT(pixelsNotWhite(doc.pages.back().elements.back().image), 500);
}

TEST(Chart, ThePreviewGetsEveryChartDrawn)
{
    Document doc;
    doc.pages.emplace_back();
    Element e;
    e.kind = ElementKind::Image;
    e.widthMm = 40;
    e.heightMm = 30;
    // Only the chart is set here, not the image, so the 200 x 150 pixels seen by the hook (40 x 30
    // mm at 5 per mm) must come from the preview.
    e.chart = std::make_shared<const Chart>(duasLinhas());
    doc.pages.back().elements.push_back(e);
    Document visto;
    setPreviewHook([&](const Document &d, const QString &) { visto = d; });
    ShowPreview(doc, u"t"_s);
    // The hook holds a reference to the local visto, so it must be cleared before this test
    // returns.
    setPreviewHook({});
    ASSERT_EQ(visto.pages.size(), 1u);
    EXPECT_EQ(visto.pages[0].elements[0].image.size(), QSize(200, 150));
}

TEST(Chart, TheScreenChartIsBuiltFromTheSameData)
{
    std::unique_ptr<QChartView> v(newChartView(u"grafico"_s, nullptr));
    buildChart(v->chart(), duasLinhas());
    const auto series = v->chart()->series();
    ASSERT_EQ(series.size(), 2);
    auto *linha = qobject_cast<QLineSeries *>(series[0]);
    ASSERT_NE(linha, nullptr);
    EXPECT_EQ(linha->name(), u"Açúcar"_s);
    EXPECT_EQ(linha->count(), 3);
    EXPECT_EQ(linha->at(1).y(), 12);
    EXPECT_EQ(linha->pen().width(), 2);
    EXPECT_TRUE(linha->pointLabelsVisible());
    EXPECT_TRUE(v->chart()->legend()->isVisible());

    // Rebuilt as bars, nothing of the lines is left.
    Chart barras = duasLinhas();
    barras.kind = ChartKind::Bars;
    buildChart(v->chart(), barras);
    ASSERT_EQ(v->chart()->series().size(), 1);
    auto *b = qobject_cast<QBarSeries *>(v->chart()->series()[0]);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->count(), 2);
    EXPECT_EQ(v->chart()->axes().size(), 2);
}

TEST(Chart, PieMarksShowTheShares)
{
    Chart c;
    c.kind = ChartKind::Pie;
    c.categories = {u"a"_s, u"b"_s, u"c"_s};
    c.series = {{u"Previsão"_s, QColor(), {1, 1, 2}}};
    c.percentMarks = true;
    std::unique_ptr<QChartView> v(newChartView(u"pizza"_s, nullptr));
    buildChart(v->chart(), c);
    // value(0) yields null on an empty list, which the assertion below can report.
    auto *pie = qobject_cast<QPieSeries *>(v->chart()->series().value(0));
    ASSERT_NE(pie, nullptr);
    QStringList marcas;
    for (QPieSlice *s : pie->slices())
        marcas << s->label();
    EXPECT_EQ(marcas, (QStringList{u"25 %"_s, u"25 %"_s, u"50 %"_s}));

    // With a zero in the data the shares are of 3: 1/3 is 33.33, written with a decimal comma and
    // two places.
    c.series[0].values = {1, 2, 0};
    buildChart(v->chart(), c);
    pie = qobject_cast<QPieSeries *>(v->chart()->series().value(0));
    EXPECT_EQ(pie->slices().value(0)->label(), u"33,33 %"_s);
}
