/*
 * Draws the dashboard's charts and figure boxes from rows that are already calculated. The free
 * mostra functions first empty the view's chart through limpaGrafico() and then build series, axes
 * and legend anew, so they can be called at each refresh, and an empty list leaves a blank chart.
 * The summary, progress and knob widgets work the other way: their constructors create a fixed set
 * of labels, bars and dials, kept in lists by position, and later calls just put new values into
 * them. GraficoRolagem wraps a chart in a scroll area and sets its width from the number of
 * categories.
 */
#include "reports/ui/dashboard_graficos.h"

#include "framework/core/format_float.h"
#include "framework/report/ui/chart_view.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDial>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QProgressBar>
#include <QScrollArea>
#include <QStackedBarSeries>
#include <QVBoxLayout>
#include <QValueAxis>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

namespace {

// There are 21 colours. mostraDonut() takes them modulo the size, so slice 22 starts again with
// the first.
const QList<QColor> &coresDonut()
{
    static const QList<QColor> cores{
        0x1B9AAA, 0x9E9E9E, 0xBD445F, 0x607D8B, 0xF2A594, 0xD9D9D9, 0x154E71,
        0xCFCF53, 0xFF5850, 0xB6B6B6, 0x0A9600, 0xE6E4E5, 0x66CCFF, 0x969696,
        0xDA5711, 0xA3C2C2, 0xE62E00, 0xCC6699, 0x00B386, 0xB3B3CC, 0xFF6600};
    return cores;
}

// The series must already be in the chart when this is called, and an axis is added to the chart
// before the series is attached to it: attachAxis() needs both in the same chart.
void eixos(QChart *chart, QAbstractSeries *serie, const QStringList &categorias, double maximo)
{
    auto *x = new QBarCategoryAxis;
    x->append(categorias);
    chart->addAxis(x, Qt::AlignBottom);
    serie->attachAxis(x);
    auto *y = new QValueAxis;
    // Leaves a tenth of free space above the tallest bar: a maximum of 200 gives 0 to 220. With
    // nothing above zero the range becomes 0 to 1, since an axis from 0 to 0 has no extent.
    y->setRange(0, maximo > 0 ? maximo * 1.1 : 1);
    y->setLabelFormat(u"%.0f"_s);
    chart->addAxis(y, Qt::AlignLeft);
    serie->attachAxis(y);
}

} // namespace

QChartView *novoGrafico(const QString &nome, int altura, QWidget *parent)
{
    QChartView *v = report::newChartView(nome, parent);
    v->setMinimumHeight(altura);
    return v;
}

void limpaGrafico(QChart *chart)
{
    chart->removeAllSeries();
    // removeAllSeries() deletes the series, but removeAxis() hands the axis back to the caller,
    // which is why it is deleted by hand. Without this loop the axes would pile up at each redraw.
    // axes() returns a list of its own, so removing while looping does not disturb it.
    for (QAbstractAxis *a : chart->axes()) {
        chart->removeAxis(a);
        delete a;
    }
}

void mostraDonut(QChartView *view, const QList<LinhaDash> &fatias)
{
    QChart *chart = view->chart();
    limpaGrafico(chart);
    if (fatias.isEmpty())
        return;
    auto *serie = new QPieSeries;
    serie->setHoleSize(0.5);
    for (qsizetype i = 0; i < fatias.size(); ++i) {
        // The printed percentage is valor as supplied, while the slice's angle comes from its
        // share of the sum. Both texts go into one arg() call, so a description that contains
        // something like %2 is not taken for a placeholder.
        QPieSlice *s = serie->append(
            u"%1 (%2%)"_s.arg(fatias[i].descricao, formatFloat(fatias[i].valor, 2)),
            fatias[i].valor);
        s->setColor(coresDonut()[i % coresDonut().size()]);
        s->setBorderColor(Qt::white);
    }
    chart->addSeries(serie);
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignRight);
}

void mostraBarras(QChartView *view, const QList<LinhaDash> &linhas, const QString &serie)
{
    QChart *chart = view->chart();
    limpaGrafico(chart);
    if (linhas.isEmpty())
        return;
    // The set passes to the series and the series to the chart, so limpaGrafico() frees them at
    // the next redraw.
    auto *set = new QBarSet(serie);
    set->setColor(QColor(0x00, 0x73, 0xb7));
    QStringList categorias;
    double maximo = 0;
    for (const LinhaDash &l : linhas) {
        categorias << l.descricao;
        set->append(l.valor);
        maximo = std::max(maximo, l.valor);
    }
    auto *barras = new QBarSeries;
    barras->append(set);
    barras->setBarWidth(0.5);
    chart->addSeries(barras);
    eixos(chart, barras, categorias, maximo);
    chart->legend()->setVisible(false);
}

void mostraBarrasDuplas(QChartView *view, const QList<LinhaDashDupla> &linhas,
                        const QStringList &series, bool empilhadas)
{
    QChart *chart = view->chart();
    limpaGrafico(chart);
    if (linhas.isEmpty())
        return;
    auto *a = new QBarSet(series.value(0));
    auto *b = new QBarSet(series.value(1));
    a->setColor(empilhadas ? QColor(0xD32F2F) : QColor(0x009688));
    b->setColor(empilhadas ? QColor(0xFF9800) : QColor(0x607D8B));
    QStringList categorias;
    double maximo = 0;
    for (const LinhaDashDupla &l : linhas) {
        categorias << l.descricao;
        a->append(l.a);
        b->append(l.b);
        // The axis has to hold the stacked height or the taller single bar: 30 and 20 need 50 when
        // stacked and 30 side by side.
        maximo = std::max(maximo, empilhadas ? l.a + l.b : std::max(l.a, l.b));
    }
    // The cast gives both branches of the conditional one type; the two series classes convert to
    // their base but not to each other.
    QAbstractBarSeries *barras = empilhadas ? static_cast<QAbstractBarSeries *>(new QStackedBarSeries)
                                            : new QBarSeries;
    barras->append(a);
    barras->append(b);
    chart->addSeries(barras);
    eixos(chart, barras, categorias, maximo);
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignBottom);
}

void mostraSeries(QChartView *view, const QList<LinhaDashSeries> &linhas,
                  const QStringList &series, bool area)
{
    static const QList<QColor> cores{0x57c198, 0x369cd6, 0xde4c5b, 0xF44336, 0x388E3C};
    QChart *chart = view->chart();
    limpaGrafico(chart);
    if (linhas.isEmpty())
        return;
    QStringList categorias;
    for (const LinhaDashSeries &l : linhas)
        categorias << l.rotulo;
    auto *x = new QCategoryAxis;
    // Row i is plotted at x = i, and this setting puts its label at that same value; by default a
    // label stands in the middle of its interval.
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    x->setLabelsAngle(-45);
    for (qsizetype i = 0; i < categorias.size(); ++i)
        x->append(categorias[i], double(i));
    // Twelve rows give 0 to 11. A single row would give 0 to 0, so the end is held at 1 or more.
    x->setRange(0, std::max<double>(1, double(categorias.size() - 1)));
    chart->addAxis(x, Qt::AlignBottom);
    auto *y = new QValueAxis;
    y->setLabelFormat(u"%.0f"_s);
    chart->addAxis(y, Qt::AlignLeft);
    double maximo = 0;
    for (qsizetype s = 0; s < series.size(); ++s) {
        auto *linha = new QLineSeries;
        for (qsizetype i = 0; i < linhas.size(); ++i) {
            const double v = linhas[i].valores.value(s);
            linha->append(double(i), v);
            maximo = std::max(maximo, v);
        }
        QAbstractSeries *serie = linha;
        const QColor cor = cores[s % cores.size()];
        // The filled form uses the line as its upper edge, with a fill at 30 percent opacity so
        // that series behind it stay visible. Either way, serie then points to the object that
        // goes into the chart.
        if (area) {
            auto *a = new QAreaSeries(linha);
            QColor preenche = cor;
            preenche.setAlphaF(0.3);
            a->setBrush(preenche);
            a->setPen(QPen(cor, 2));
            serie = a;
        } else {
            linha->setPen(QPen(cor, 2));
        }
        serie->setName(series[s]);
        chart->addSeries(serie);
        serie->attachAxis(x);
        serie->attachAxis(y);
    }
    // Set after the loop because the highest value over the series is known only then; 40 gives 0
    // to 44.
    y->setRange(0, maximo > 0 ? maximo * 1.1 : 1);
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignBottom);
}

GraficoRolagem::GraficoRolagem(const QString &nome, int altura, QWidget *parent) : QWidget(parent)
{
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    rolagem_ = new QScrollArea(this);
    rolagem_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Leaves the chart's size to resizeEvent(). A resizable widget would be fitted to the box by
    // the scroll area itself.
    rolagem_->setWidgetResizable(false);
    grafico_ = novoGrafico(nome, altura, nullptr);
    rolagem_->setWidget(grafico_);
    rolagem_->setMinimumHeight(altura + 20);
    l->addWidget(rolagem_);
}

void GraficoRolagem::ajustaLargura(int linhas)
{
    // Up to ten categories fill the box; more widen the chart, which then scrolls sideways.
    largura_ = LarguraRolagemGrafico(linhas);
    // Runs the size calculation at once; the null event tells resizeEvent() that there is no real
    // resize to pass to the base class.
    resizeEvent(nullptr);
}

void GraficoRolagem::resizeEvent(QResizeEvent *event)
{
    if (event)
        QWidget::resizeEvent(event);
    const int visivel = std::max(100, rolagem_->viewport()->width());
    // A largura_ of 290 stands for one full box. At 580 with 600 pixels visible the chart becomes
    // 600 * 580 / 290 = 1200 wide, two boxes. Multiplying first keeps the integer division from
    // cutting the ratio down.
    const int largura = largura_ <= 290 ? visivel : visivel * largura_ / 290;
    grafico_->resize(largura, std::max(grafico_->minimumHeight(), rolagem_->viewport()->height()));
}

CaixasResumoView::CaixasResumoView(const QStringList &prefixos, const QStringList &sufixos,
                                   QWidget *parent)
    : QWidget(parent), prefixos_(prefixos), sufixos_(sufixos)
{
    static const char *cores[] = {"#00a65a", "#0073b7", "#f39c12", "#dd4b39"};
    static const char *nomes[] = {"First", "Second", "Third", "Fourth"};
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 4; ++i) {
        auto *caixa = new QWidget(this);
        caixa->setObjectName(u"caixa%1Box"_s.arg(QLatin1String(nomes[i])));
        caixa->setAutoFillBackground(true);
        // The id selector uses the object name set above and limits the background to the box
        // itself; the QLabel rule colours the labels inside.
        caixa->setStyleSheet(u"#%1 { background: %2; } QLabel { color: white; }"_s.arg(
            caixa->objectName(), QLatin1String(cores[i])));
        auto *v = new QVBoxLayout(caixa);
        auto *n = new QLabel(caixa);
        n->setObjectName(u"num%1Box"_s.arg(QLatin1String(nomes[i])));
        QFont f = n->font();
        f.setPointSizeF(f.pointSizeF() * 1.6);
        f.setBold(true);
        n->setFont(f);
        auto *t = new QLabel(caixa);
        t->setObjectName(u"text%1Box"_s.arg(QLatin1String(nomes[i])));
        v->addWidget(n);
        v->addWidget(t);
        numeros_.append(n);
        textos_.append(t);
        l->addWidget(caixa);
    }
}

void CaixasResumoView::mostra(const CaixasResumo &caixas)
{
    for (int i = 0; i < 4; ++i) {
        const QString n = caixas.numeros.value(i);
        // An empty number clears the label altogether, so no prefix or suffix is left standing
        // alone. value() also allows lists shorter than four.
        numeros_[i]->setText(n.isEmpty() ? QString() : prefixos_.value(i) + n + sufixos_.value(i));
        textos_[i]->setText(caixas.textos.value(i));
    }
}

void CaixasResumoView::limpa()
{
    for (int i = 0; i < 4; ++i) {
        numeros_[i]->clear();
        textos_[i]->clear();
    }
}

BarrasProgressoView::BarrasProgressoView(QWidget *parent) : QWidget(parent)
{
    static const char *nomes[] = {"One", "Two", "Three"};
    static const char *cores[] = {"#00c0ef", "#dd4b39", "#00a65a"};
    auto *l = new QVBoxLayout(this);
    for (int i = 0; i < 3; ++i) {
        auto *b = new QProgressBar(this);
        b->setObjectName(u"progressBarTrio%1"_s.arg(QLatin1String(nomes[i])));
        // The bar counts hundredths of a percent, so that two decimals show: 37.25 becomes 3725 in
        // mostra().
        b->setRange(0, 10000);
        b->setTextVisible(false);
        b->setStyleSheet(u"QProgressBar::chunk { background: %1; }"_s.arg(QLatin1String(cores[i])));
        auto *t = new QLabel(this);
        t->setObjectName(u"textProgressBar%1"_s.arg(QLatin1String(nomes[i])));
        auto *c = new QLabel(this);
        c->setObjectName(u"captionProgressBar%1"_s.arg(QLatin1String(nomes[i])));
        l->addWidget(t);
        l->addWidget(b);
        l->addWidget(c);
        barras_.append(b);
        textos_.append(t);
        legendas_.append(c);
    }
    l->addStretch();
}

void BarrasProgressoView::mostra(const QList<BarraProgresso> &barras)
{
    for (int i = 0; i < 3; ++i) {
        const BarraProgresso b = barras.value(i);
        barras_[i]->setValue(qRound(b.percentual * 100));
        textos_[i]->setText(b.texto);
        legendas_[i]->setText(b.legenda.isEmpty() ? QString()
                                                  : u"%1 (%2%)"_s.arg(b.legenda, formatFloat(b.percentual, 2)));
    }
}

void BarrasProgressoView::limpa()
{
    // With an empty list the lookups in mostra() give default entries, so the texts and captions
    // go blank.
    mostra({});
}

GradeKnobsView::GradeKnobsView(QWidget *parent) : QWidget(parent)
{
    static const char *numeros[] = {"One",   "Two",    "Three",    "Four",     "Five",
                                    "Six",   "Seven",  "Eight",    "Nine",     "Ten",
                                    "Eleven", "Twelve", "Thirteen", "Fourteen", "Fifteen"};
    static const char *titulos[] = {"legendAreaOne", "legendAreaTwo", "legendAreaThree"};
    auto *g = new QGridLayout(this);
    g->setSpacing(2);
    for (int c = 0; c < 3; ++c) {
        auto *t = new QLabel(this);
        t->setObjectName(QLatin1String(titulos[c]));
        t->setAlignment(Qt::AlignCenter);
        QFont f = t->font();
        f.setBold(true);
        t->setFont(f);
        g->addWidget(t, 0, c * 2, 1, 2);
        titulos_.append(t);
    }
    for (int grupo = 0; grupo < 3; ++grupo) {
        for (int linha = 0; linha < 5; ++linha) {
            // Names run across the rows, while dials_ and rotulos_ are filled group by group.
            // Group 2, row 1 is named by index 1 * 3 + 2 = 5, "Six", but sits at 2 * 5 + 1 = 11 in
            // the lists.
            const QLatin1String numero(numeros[linha * 3 + grupo]);
            auto *d = new QDial(this);
            d->setObjectName(u"knobGroup"_s + numero);
            d->setRange(0, 100);
            d->setFixedSize(40, 40);
            d->setNotchesVisible(true);
            // The dials just display a value, so mouse and keyboard are kept from turning them.
            d->setAttribute(Qt::WA_TransparentForMouseEvents);
            d->setFocusPolicy(Qt::NoFocus);
            auto *r = new QLabel(this);
            r->setObjectName(u"labelKnobGroup"_s + numero);
            r->setWordWrap(true);
            g->addWidget(d, linha + 1, grupo * 2);
            g->addWidget(r, linha + 1, grupo * 2 + 1);
            dials_.append(d);
            rotulos_.append(r);
        }
    }
}

// grupo must be 0 to 2, as it indexes the lists directly. The first five knobs are shown; where
// there are fewer, the remaining labels go blank.
void GradeKnobsView::mostraGrupo(int grupo, const QString &titulo, const QList<LinhaDash> &knobs)
{
    titulos_[grupo]->setText(titulo);
    for (int linha = 0; linha < 5; ++linha) {
        const LinhaDash k = knobs.value(linha);
        // The dial takes whole numbers and stops at the ends of its 0 to 100 range, while the
        // label keeps two decimals: 62.5 turns the dial to 63.
        dials_[grupo * 5 + linha]->setValue(qRound(k.valor));
        rotulos_[grupo * 5 + linha]->setText(
            k.descricao.isEmpty() ? QString() : u"%1\n%2%"_s.arg(k.descricao, formatFloat(k.valor, 2)));
    }
}

void GradeKnobsView::limpa()
{
    for (int g = 0; g < 3; ++g)
        mostraGrupo(g, QString(), {});
}

} // namespace tarvo::reports
