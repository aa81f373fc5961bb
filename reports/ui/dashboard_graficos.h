#pragma once

// The dashboards' native widgets on Qt Charts: donut, bars (stacked or side by side, wide
// enough to scroll sideways), area and line charts, progress bars, knob dials and summary
// boxes. Each `mostra...` replaces what the widget showed; an empty table leaves it empty.

#include "reports/dashboard_dados.h"

#include <QWidget>

class QDial;
class QLabel;
class QProgressBar;
class QScrollArea;

QT_BEGIN_NAMESPACE
class QChart;
class QChartView;
QT_END_NAMESPACE

namespace tarvo::reports {

QChartView *novoGrafico(const QString &nome, int altura, QWidget *parent);
void limpaGrafico(QChart *chart);

// Donut of percentages with the legend at the right.
void mostraDonut(QChartView *view, const QList<LinhaDash> &fatias);
// One bar per row (the value in reais).
void mostraBarras(QChartView *view, const QList<LinhaDash> &linhas, const QString &serie);
// Two series per category, stacked or side by side.
void mostraBarrasDuplas(QChartView *view, const QList<LinhaDashDupla> &linhas,
                        const QStringList &series, bool empilhadas);
// One line (or filled area) per series, the x labels as categories.
void mostraSeries(QChartView *view, const QList<LinhaDashSeries> &linhas,
                  const QStringList &series, bool area);

// A chart inside a sideways scrolling box whose width follows LarguraRolagemGrafico.
class GraficoRolagem : public QWidget {
    Q_OBJECT
public:
    GraficoRolagem(const QString &nome, int altura, QWidget *parent = nullptr);
    QChartView *grafico() const { return grafico_; }
    void ajustaLargura(int linhas);
    int larguraPercentual() const { return largura_; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QScrollArea *rolagem_ = nullptr;
    QChartView *grafico_ = nullptr;
    int largura_ = 100;
};

// The four summary boxes: the number over its caption, each in its colour.
class CaixasResumoView : public QWidget {
    Q_OBJECT
public:
    CaixasResumoView(const QStringList &prefixos, const QStringList &sufixos,
                     QWidget *parent = nullptr);
    void mostra(const CaixasResumo &caixas);
    void limpa();
    QLabel *numero(int i) const { return numeros_.value(i); }
    QLabel *texto(int i) const { return textos_.value(i); }

private:
    QStringList prefixos_, sufixos_;
    QList<QLabel *> numeros_, textos_;
};

// Three progress bars, each with its amount and caption.
class BarrasProgressoView : public QWidget {
    Q_OBJECT
public:
    explicit BarrasProgressoView(QWidget *parent = nullptr);
    void mostra(const QList<BarraProgresso> &barras);
    void limpa();
    QProgressBar *barra(int i) const { return barras_.value(i); }

private:
    QList<QProgressBar *> barras_;
    QList<QLabel *> textos_, legendas_;
};

// The 3 x 5 knob grid: a column per group, five dials each.
class GradeKnobsView : public QWidget {
    Q_OBJECT
public:
    explicit GradeKnobsView(QWidget *parent = nullptr);
    void mostraGrupo(int grupo, const QString &titulo, const QList<LinhaDash> &knobs);
    void limpa();
    QDial *knob(int grupo, int linha) const { return dials_.value(grupo * 5 + linha); }
    QLabel *rotulo(int grupo, int linha) const { return rotulos_.value(grupo * 5 + linha); }

private:
    QList<QLabel *> titulos_;
    QList<QDial *> dials_;
    QList<QLabel *> rotulos_;
};

} // namespace tarvo::reports
