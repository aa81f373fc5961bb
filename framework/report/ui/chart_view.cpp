#include "framework/report/ui/chart_view.h"

#include "framework/core/locale_brasil.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLineSeries>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>

#include <algorithm>
#include <memory>

namespace tarvo::report {

using namespace Qt::StringLiterals;

namespace {

void clear(QChart *chart)
{
    chart->removeAllSeries();
    for (QAbstractAxis *a : chart->axes()) {
        chart->removeAxis(a);
        delete a;
    }
}

void setUp(QChart *chart)
{
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->setBackgroundRoundness(0);
    chart->setLocalizeNumbers(true);
    chart->setLocale(localeBrasil());
}

// The category axis below and a value axis from 0 to the largest value at the left.
void axes(QChart *chart, QAbstractSeries *serie, const QStringList &categorias, double maximo)
{
    auto *x = new QBarCategoryAxis;
    x->append(categorias);
    chart->addAxis(x, Qt::AlignBottom);
    serie->attachAxis(x);
    auto *y = new QValueAxis;
    y->setRange(std::min(0.0, maximo), maximo > 0 ? maximo * 1.1 : 1);
    y->setLabelFormat(u"%.0f"_s);
    chart->addAxis(y, Qt::AlignLeft);
    serie->attachAxis(y);
}

double largest(const Chart &data)
{
    double m = 0;
    for (const ChartSeries &s : data.series)
        for (double v : s.values)
            m = std::max(m, v);
    return m;
}

// Five pixels a millimetre: about 127 dpi, enough for marks and legends on paper.
QSize pixelsFor(double widthMm, double heightMm)
{
    constexpr double pixelsPerMm = 5.0;
    return QSize(static_cast<int>(widthMm * pixelsPerMm), static_cast<int>(heightMm * pixelsPerMm));
}

void lines(QChart *chart, const Chart &data)
{
    QList<QLineSeries *> series;
    for (const ChartSeries &s : data.series) {
        auto *l = new QLineSeries;
        l->setName(s.name);
        for (qsizetype i = 0; i < s.values.size(); ++i)
            l->append(static_cast<double>(i), s.values[i]);
        // Added first, so the pen keeps the theme's colour of the series.
        chart->addSeries(l);
        QPen pen = l->pen();
        pen.setWidth(2);
        if (s.colour.isValid())
            pen.setColor(s.colour);
        l->setPen(pen);
        l->setPointLabelsVisible(data.valueMarks);
        l->setPointLabelsFormat(u"@yPoint"_s);
        l->setPointLabelsClipping(false);
        series << l;
    }
    if (series.isEmpty())
        return;
    axes(chart, series.front(), data.categories, largest(data));
    for (qsizetype i = 1; i < series.size(); ++i)
        for (QAbstractAxis *a : chart->axes())
            series[i]->attachAxis(a);
}

void bars(QChart *chart, const Chart &data)
{
    auto *serie = new QBarSeries;
    for (const ChartSeries &s : data.series) {
        auto *set = new QBarSet(s.name);
        if (s.colour.isValid())
            set->setColor(s.colour);
        set->setLabelColor(Qt::black);
        for (double v : s.values)
            set->append(v);
        serie->append(set);
    }
    serie->setLabelsVisible(data.valueMarks);
    serie->setLabelsFormat(u"@value"_s);
    serie->setLabelsPrecision(data.decimals == 0 ? 12 : data.decimals + 6);
    serie->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    chart->addSeries(serie);
    axes(chart, serie, data.categories, largest(data));
    // The bars carry their values; the scale says nothing more.
    if (data.valueMarks)
        for (QAbstractAxis *a : chart->axes(Qt::Vertical))
            a->setLabelsVisible(false);
}

// "##0.## %": up to two decimals, none written when they are zero.
QString percent(double share)
{
    QString t = localeBrasil().toString(share * 100, 'f', 2);
    while (t.endsWith(u'0') && t.contains(u','))
        t.chop(1);
    if (t.endsWith(u','))
        t.chop(1);
    return t + u" %"_s;
}

void pie(QChart *chart, const Chart &data)
{
    auto *serie = new QPieSeries;
    const ChartSeries s = data.series.value(0);
    for (qsizetype i = 0; i < data.categories.size(); ++i)
        serie->append(data.categories[i], std::max(0.0, s.values.value(i)));
    chart->addSeries(serie);
    for (QPieSlice *fatia : serie->slices()) {
        fatia->setLabelVisible(data.valueMarks);
        if (data.percentMarks)
            fatia->setLabel(percent(fatia->percentage()));
    }
}

} // namespace

QChartView *newChartView(const QString &objectName, QWidget *parent)
{
    auto *v = new QChartView(new QChart, parent);
    v->setObjectName(objectName);
    v->setRenderHint(QPainter::Antialiasing);
    setUp(v->chart());
    return v;
}

void buildChart(QChart *chart, const Chart &data)
{
    clear(chart);
    setUp(chart);
    chart->setTitle(data.title);
    QLinearGradient branco(0, 0, 0, 1);
    branco.setCoordinateMode(QGradient::ObjectBoundingMode);
    branco.setColorAt(0, Qt::white);
    branco.setColorAt(1, QColor(0xf0, 0xf0, 0xf0));
    chart->setBackgroundBrush(branco);
    switch (data.kind) {
    case ChartKind::Lines:
        lines(chart, data);
        break;
    case ChartKind::Pie:
        pie(chart, data);
        break;
    case ChartKind::Bars:
        bars(chart, data);
        break;
    }
    chart->legend()->setVisible(data.legend);
    chart->legend()->setAlignment(Qt::AlignBottom);
}

QImage drawChart(const Chart &data, QSize pixels)
{
    const QSize tamanho = pixels.expandedTo(QSize(1, 1));
    QGraphicsScene cena;
    auto *chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    cena.addItem(chart);
    buildChart(chart, data);
    chart->setGeometry(QRectF(QPointF(0, 0), QSizeF(tamanho)));
    // Off screen nothing lays the chart out: axes, title and legend are placed now.
    if (chart->layout())
        chart->layout()->activate();
    QImage imagem(tamanho, QImage::Format_ARGB32);
    imagem.fill(Qt::white);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    cena.render(&p, QRectF(QPointF(0, 0), QSizeF(tamanho)), QRectF(QPointF(0, 0), QSizeF(tamanho)));
    return imagem;
}

Element chartElement(const Chart &data, double xMm, double yMm, double widthMm, double heightMm)
{
    Element e;
    e.kind = ElementKind::Image;
    e.xMm = xMm;
    e.yMm = yMm;
    e.widthMm = widthMm;
    e.heightMm = heightMm;
    e.chart = std::make_shared<const Chart>(data);
    e.image = drawChart(data, pixelsFor(widthMm, heightMm));
    return e;
}

void drawCharts(Document &document)
{
    for (Page &page : document.pages)
        for (Element &e : page.elements)
            if (e.chart && e.image.isNull())
                e.image = drawChart(*e.chart, pixelsFor(e.widthMm, e.heightMm));
}

} // namespace tarvo::report
