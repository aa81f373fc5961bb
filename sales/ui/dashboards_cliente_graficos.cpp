/*
 * Builds and fills the two Qt Charts dashboards of a customer: credit and sales. Each constructor
 * lays out the labels and still empty charts once; each Exibe then keeps a copy of the figures,
 * sets the texts, rebuilds the series and axes from the rows and ends with exibePainel. The charts
 * stay the same objects between showings, so their old contents are cleared before new ones go in
 * and Exibe can be called again. The chart owns the series and axes added to it, and a series owns
 * its sets or slices, so nothing made with new here is deleted by hand except the axes taken back
 * in limpa.
 */
#include "sales/ui/dashboards_cliente_graficos.h"

#include "framework/core/format_float.h"
#include "framework/report/ui/chart_view.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHorizontalStackedBarSeries>
#include <QStackedBarSeries>
#include <QLabel>
#include <QPieSeries>
#include <QPieSlice>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QValueAxis>


namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

// First value of a row and second value of a row in the stacked bars. The donut palette repeats
// both colours as its first two entries, so a change here does not reach the donuts.
const QColor usado(0xdd, 0x4b, 0x39);
const QColor disponivel(0x00, 0xa6, 0x5a);

// The legend starts hidden, and a caller that wants Qt's own legend must turn it on, as the sales
// chart does. Its font is prepared here all the same: one point smaller, but never under 6.
QChartView *vista(const QString &name, int altura, QWidget *parent)
{
    // Numbers in the Brazilian form, whatever the machine's locale.
    auto *v = report::newChartView(name, parent);
    v->setMinimumHeight(altura);
    v->chart()->legend()->setVisible(false);
    QFont pequena = v->chart()->legend()->font();
    // A 9 point font becomes 8 and a 6.5 point one becomes 6. A font sized in pixels reports -1
    // points, which the floor also turns into 6.
    pequena.setPointSizeF(std::max(6.0, pequena.pointSizeF() - 1));
    v->chart()->legend()->setFont(pequena);
    return v;
}

QLabel *titulo(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// Empties a chart for refilling. removeAllSeries deletes the series, but removeAxis gives the axis
// back to the caller, so each one has to be deleted here or it would leak at every refresh.
void limpa(QChart *chart)
{
    chart->removeAllSeries();
    // axes() returns its list by value, so taking axes off the chart does not disturb the loop.
    for (QAbstractAxis *a : chart->axes()) {
        chart->removeAxis(a);
        delete a;
    }
}

// Stacked horizontal bars: one bar per row, "used" then "available" stacked.
void barrasEmpilhadas(QChart *chart, const QList<LinhaGrafico> &tabela, const QString &serieUso,
                      const QString &serieDisp, int decimais, bool deitadas)
{
    limpa(chart);
    auto *uso = new QBarSet(serieUso);
    auto *disp = new QBarSet(serieDisp);
    uso->setColor(usado);
    disp->setColor(disponivel);
    QStringList categorias;
    double maximo = 0;
    // A value missing from a row counts as 0. The scale must reach the tallest stack, not the
    // largest single value: rows of 30 + 70 and 20 + 50 give a maximum of 100.
    for (const LinhaGrafico &l : tabela) {
        categorias << l.TIPO;
        uso->append(l.valores.value(0));
        disp->append(l.valores.value(1));
        maximo = std::max(maximo, l.valores.value(0) + l.valores.value(1));
    }
    // The two series classes differ only in direction, so the rest works through their common
    // base. The cast is needed because the two pointer types have no common type for the
    // conditional.
    QAbstractBarSeries *serie = deitadas ? static_cast<QAbstractBarSeries *>(new QHorizontalStackedBarSeries)
                                         : new QStackedBarSeries;
    // The order of the sets is the stacking order: what is used starts at zero and what is
    // available continues from its end.
    serie->append(uso);
    serie->append(disp);
    serie->setLabelsVisible(true);
    serie->setLabelsFormat(u"@value"_s);
    // The precision counts significant digits, not decimals. With 6 digits an amount such as
    // 1234567.89 would be shown as 1.23457e+06, so amounts get 12.
    serie->setLabelsPrecision(decimais == 0 ? 6 : 12);
    // The series has to be on the chart before an axis can be attached to it, and so has the axis.
    chart->addSeries(serie);
    // The names follow the lying form: this axis carries the categories and is on the left only
    // when deitadas is true. Standing bars have it at the bottom and the value axis on the left.
    auto *eixoY = new QBarCategoryAxis;
    eixoY->append(categorias);
    chart->addAxis(eixoY, deitadas ? Qt::AlignLeft : Qt::AlignBottom);
    serie->attachAxis(eixoY);
    // The bars carry their values; the scale says nothing more.
    auto *eixoX = new QValueAxis;
    // When all the values are 0 the range falls back to 0 to 1, so that it is never empty.
    eixoX->setRange(0, maximo > 0 ? maximo : 1);
    eixoX->setLabelsVisible(false);
    eixoX->setGridLineVisible(false);
    eixoX->setTickCount(2);
    chart->addAxis(eixoX, deitadas ? Qt::AlignBottom : Qt::AlignLeft);
    serie->attachAxis(eixoX);
    // A single bar needs no category name beside it; from two rows on, TIPO tells the bars apart.
    eixoY->setVisible(tabela.size() > 1);
    QFont pequena = eixoY->labelsFont();
    pequena.setPointSizeF(std::max(6.0, pequena.pointSizeF() - 1));
    eixoY->setLabelsFont(pequena);
    // Red is what is used, green what is left: the headings and legends below say so.
    chart->legend()->setVisible(false);
}

// A donut of the rows; the legend under it names each slice with its value, in its colour.
QString donut(QChart *chart, const QList<LinhaGrafico> &tabela, int decimais)
{
    limpa(chart);
    static const QColor cores[] = {QColor(0xdd, 0x4b, 0x39), QColor(0x00, 0xa6, 0x5a),
                                   QColor(0x00, 0x73, 0xb7), QColor(0xf3, 0x9c, 0x12)};
    auto *serie = new QPieSeries;
    serie->setHoleSize(0.5);
    QStringList legenda;
    for (qsizetype i = 0; i < tabela.size(); ++i) {
        const LinhaGrafico &l = tabela[i];
        const double v = l.valores.value(0);
        // The four colours repeat, so a fifth slice is red again like the first.
        const QColor cor = cores[i % 4];
        QPieSlice *fatia = serie->append(l.TIPO, v);
        fatia->setColor(cor);
        fatia->setBorderColor(Qt::white);
        // The label shows this as rich text, so TIPO is escaped to keep a < or & in it from being
        // read as markup. The arg call with three values fills them in one pass, so a %3 inside
        // TIPO stays as it is.
        legenda << u"<span style=\"color:%1\">&#9632;</span> %2: %3"_s.arg(
                       cor.name(), l.TIPO.toHtmlEscaped(), formatFloat(v, decimais));
    }
    chart->addSeries(serie);
    chart->legend()->setVisible(false);
    // No rows give an empty text, which clears the legend of an earlier showing.
    return legenda.join(u"&nbsp;&nbsp;"_s);
}

} // namespace

// Two columns of equal width: the bar charts with their captions on the left, the two donuts one
// above the other on the right.
DashboardCreditoView::DashboardCreditoView(QWidget *parent) : PainelDashboard(parent)
{
    setObjectName(u"wbDashboardFinanc"_s);
    QWidget *quadro = painel();
    auto *grade = new QGridLayout(quadro);
    grade->setContentsMargins(2, 2, 2, 2);
    grade->setSpacing(2);

    auto *esquerda = new QVBoxLayout;
    esquerda->addWidget(titulo(u"Quantidade Títulos - Regra Crédito"_s, quadro));
    barQtd = vista(u"bar-chart-qtd"_s, 80, quadro);
    esquerda->addWidget(barQtd);
    auto *legQtd = new QHBoxLayout;
    legQtd->addWidget(new QLabel(u"Disponível aberto: "_s, quadro));
    legendaQtdAberto = new QLabel(quadro);
    legendaQtdAberto->setObjectName(u"legenda-disponivel-qtd-aberto"_s);
    legQtd->addWidget(legendaQtdAberto);
    legQtd->addSpacing(12);
    legQtd->addWidget(new QLabel(u"Disponível vencido: "_s, quadro));
    legendaQtdVencido = new QLabel(quadro);
    legendaQtdVencido->setObjectName(u"legenda-disponivel-qtd-vencido"_s);
    legQtd->addWidget(legendaQtdVencido);
    legQtd->addStretch(1);
    esquerda->addLayout(legQtd);
    esquerda->addWidget(titulo(u"Valor - Limite de Crédito"_s, quadro));
    barVlr = vista(u"bar-chart-vlr"_s, 60, quadro);
    esquerda->addWidget(barVlr);
    auto *legVlr = new QHBoxLayout;
    legVlr->addWidget(new QLabel(u"Disponível valor limite R$ "_s, quadro));
    legendaValor = new QLabel(quadro);
    legendaValor->setObjectName(u"legenda-disponivel-valor"_s);
    legVlr->addWidget(legendaValor);
    legVlr->addStretch(1);
    esquerda->addLayout(legVlr);
    // Spans both grid rows, level with the donuts at rows 0 and 1 of the next column.
    grade->addLayout(esquerda, 0, 0, 2, 1);

    auto *financ = new QVBoxLayout;
    auto *tituloFinanc = new QHBoxLayout;
    tituloFinanc->addWidget(titulo(u"Financeiro em Aberto"_s, quadro));
    tituloFinanc->addWidget(new QLabel(u"em reais"_s, quadro));
    tituloFinanc->addStretch(1);
    financ->addLayout(tituloFinanc);
    donutFinanc = vista(u"donut-total-financeiro"_s, 90, quadro);
    financ->addWidget(donutFinanc);
    legendaFinanc = new QLabel(quadro);
    legendaFinanc->setObjectName(u"legenda-total-financeiro"_s);
    financ->addWidget(legendaFinanc);
    grade->addLayout(financ, 0, 1);
    auto *atraso = new QVBoxLayout;
    atraso->addWidget(titulo(u"Dias em atraso último ano"_s, quadro));
    donutAtraso = vista(u"dias-em-atraso"_s, 90, quadro);
    atraso->addWidget(donutAtraso);
    legendaAtraso = new QLabel(quadro);
    legendaAtraso->setObjectName(u"legenda-dias-em-atraso"_s);
    atraso->addWidget(legendaAtraso);
    grade->addLayout(atraso, 1, 1);
    grade->setColumnStretch(0, 1);
    grade->setColumnStretch(1, 1);
}

// The captions of the bars arrive as finished texts in dados, while those of the donuts are made
// here from the same rows as the slices.
void DashboardCreditoView::Exibe(const DashboardCredito &dados)
{
    dados_ = dados;
    legendaQtdAberto->setText(dados.legendaAberto);
    legendaQtdVencido->setText(dados.legendaVencido);
    legendaValor->setText(dados.legendaValor);
    // Counts stand upright without decimals; the amounts below lie flat and use the longer label
    // precision.
    barrasEmpilhadas(barQtd->chart(), dados.cdsQtdTitLimCred, u"Utilizado"_s, u"Disponível"_s, 0,
                     false);
    barrasEmpilhadas(barVlr->chart(), dados.cdsVlrLimCred, u"Utilizado"_s, u"Disponível"_s, 2,
                     true);
    legendaFinanc->setText(donut(donutFinanc->chart(), dados.cdsFinancAberto, 2));
    legendaAtraso->setText(donut(donutAtraso->chart(), dados.cdsDiasAtraso, 0));
    exibePainel();
}

DashboardVendasView::DashboardVendasView(QWidget *parent) : PainelDashboard(parent)
{
    setObjectName(u"wbDashboardVendas"_s);
    QWidget *quadro = painel();
    quadro->setObjectName(u"container bg-blue"_s);
    // A child widget does not paint its palette's Window colour by itself; without this the blue
    // would not show. The white WindowText passes on to the labels created inside the panel.
    quadro->setAutoFillBackground(true);
    QPalette p = quadro->palette();
    p.setColor(QPalette::Window, QColor(0x00, 0x73, 0xb7));
    p.setColor(QPalette::WindowText, Qt::white);
    quadro->setPalette(p);
    auto *v = new QVBoxLayout(quadro);
    v->setContentsMargins(4, 2, 4, 2);
    v->setSpacing(2);
    v->addWidget(titulo(u"Resumo - Últimos 12 meses: Top 5 produtos e Faturamento"_s, quadro));
    barras = vista(u"bar-chart"_s, 110, quadro);
    v->addWidget(barras, 1);
    auto *totais = new QHBoxLayout;
    totais->addWidget(new QLabel(u"Média de compras R$ "_s, quadro));
    valorMedia = new QLabel(quadro);
    valorMedia->setObjectName(u"valor-media-compras"_s);
    totais->addWidget(valorMedia, 1);
    totais->addWidget(new QLabel(u"Total Faturado R$ "_s, quadro));
    valorFaturado = new QLabel(quadro);
    valorFaturado->setObjectName(u"valor-total-faturado"_s);
    totais->addWidget(valorFaturado, 1);
    v->addLayout(totais);
}

// Each product is a set of its own, because Qt gives the legend entry and the colour per set, not
// per bar.
void DashboardVendasView::Exibe(const DashboardVendas &dados)
{
    dados_ = dados;
    valorMedia->setText(dados.media);
    valorFaturado->setText(dados.totalFaturado);
    QChart *chart = barras->chart();
    limpa(chart);
    // One set per product: each bar its own colour, named with its value in the legend.
    auto *serie = new QStackedBarSeries;
    double maximo = 0;
    const qsizetype n = dados.produtos.size();
    for (qsizetype i = 0; i < n; ++i) {
        const LinhaGrafico &l = dados.produtos[i];
        // The value first: a long description is cut at its end.
        auto *set = new QBarSet(u"R$ "_s + formatFloat(u"#,##0.00"_s, l.valores.value(0)) +
                                u" - "_s + l.TIPO);
        // Every set needs a value at each of the n positions, 0 everywhere but at its own. For
        // products of 50, 30 and 20 the second set is 0, 30, 0, so the stack at position 2 is just
        // that product at full width.
        for (qsizetype j = 0; j < n; ++j)
            set->append(i == j ? l.valores.value(0) : 0.0);
        // Steps of 67 degrees keep neighbouring hues apart: 30, 97, 164, 231, 298, then 365 wraps
        // to 5.
        set->setColor(QColor::fromHsv(int((30 + i * 67) % 360), 170, 230));
        serie->append(set);
        // Only one set is above 0 at a position, so the largest single value is also the tallest
        // stack.
        maximo = std::max(maximo, l.valores.value(0));
    }
    serie->setBarWidth(0.8);
    chart->addSeries(serie);
    auto *eixoX = new QBarCategoryAxis;
    // The axis shows just the position from 1, as the legend carries the names in the same order.
    for (qsizetype i = 0; i < n; ++i)
        eixoX->append(QString::number(i + 1));
    chart->addAxis(eixoX, Qt::AlignBottom);
    serie->attachAxis(eixoX);
    auto *eixoY = new QValueAxis;
    // Leaves 5% of room above the tallest bar: 200 gives a scale up to 210.
    eixoY->setRange(0, maximo > 0 ? maximo * 1.05 : 1);
    eixoY->setLabelsVisible(false);
    eixoY->setTickCount(2);
    chart->addAxis(eixoY, Qt::AlignLeft);
    serie->attachAxis(eixoY);
    // Without products the axes and the legend are hidden, leaving an empty chart. The legend is
    // set on each showing, since vista created the chart with it off.
    eixoX->setVisible(n > 0);
    eixoY->setVisible(n > 0);
    chart->legend()->setVisible(n > 0);
    chart->legend()->setAlignment(Qt::AlignRight);
    exibePainel();
}

} // namespace tarvo::sales
