#pragma once

// The chart window report forms hand their results to: one point per record of the caller's
// dataset, drawn as bars, lines or a pie, with paging of the bars, marks and legend controls.
// The points are copied at AtualizaGrafico, so the caller may close or reuse its dataset.
// Pyramid, inverted pyramid, ellipse and arrow bars are drawn as plain bars, cylinder and
// gradient rectangle as gradient bars.

#include "framework/report/page_model.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;

QT_BEGIN_NAMESPACE
class QChartView;
class QLineSeries;
class QPieSeries;
class QStackedBarSeries;
QT_END_NAMESPACE

namespace tarvo::db {
class Dataset;
}

namespace tarvo::reports {

class TfrmTemplateGrafico : public QWidget {
    Q_OBJECT
public:
    explicit TfrmTemplateGrafico(QWidget *parent = nullptr);
    ~TfrmTemplateGrafico() override;

    // Set by the caller before AtualizaGrafico; the dataset is read from its current record.
    db::Dataset *DataSetGrafico = nullptr;
    QString CampoValor;
    QString CampoRotulo;
    QString TituloGrafico;
    QString SubtituloGrafico;
    // "Barras", "Linhas" or "Pizza": the chosen kind's caption.
    QString TipoGrafico;

    // Copies the points from DataSetGrafico and draws the chosen kind.
    void AtualizaGrafico();

    // "Imprimir": the chart on display on one landscape page, to the default printer.
    void Imprimir();
    report::Document DocumentoGrafico() const;

    // The copied points, index by index (values as decimal text).
    const QStringList &Valores() const { return valores_; }
    const QStringList &Rotulos() const { return rotulos_; }
    // Bar chart paging: current page (1-based) and count.
    int PaginaAtual() const { return pagina_; }
    int TotalPaginas() const;
    void ProximaPagina();
    void PaginaAnterior();
    // The chart on display.
    QChartView *GraficoVisivel() const;

    QGroupBox *grpTipo = nullptr;
    QComboBox *rdgTipoGrafico = nullptr;
    QComboBox *CmbEstilo = nullptr;
    QCheckBox *CkMarcas = nullptr;
    QComboBox *cbbEstiloMarcacoes = nullptr;
    QSpinBox *SpnPts = nullptr;
    QLineEdit *edtTotalReg = nullptr;
    QLineEdit *edtPaginaAtual = nullptr;
    QLineEdit *edtTotalPagina = nullptr;
    QToolButton *btnPaginaAnterior = nullptr;
    QToolButton *btnProximaPagina = nullptr;
    QCheckBox *CkLegenda = nullptr;
    QComboBox *RgLegPos = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnFechar = nullptr;

    QChartView *dbChartBarras = nullptr;
    QChartView *dbChartLinha = nullptr;
    QChartView *dbChartPizza = nullptr;
    // Created on first use, kept for the life of the window.
    QStackedBarSeries *SerieBarras = nullptr;
    QLineSeries *SerieLinhas = nullptr;
    QPieSeries *SeriePizza = nullptr;

private:
    void montaControles();
    QWidget *montaPaginas(QWidget *parent);
    void criaSeries();
    void mostraTipo();
    void preencheSerie();
    void preencheBarras();
    void preencheLinhas();
    void preenchePizza();
    void aplicaPontosPorPagina();
    void mostraPagina();
    void aplicaEstilo();
    void aplicaMarcas();
    void aplicaLegenda();
    void tipoAlterado();
    QString textoMarca(int indice) const;

    QStackedWidget *pilha_ = nullptr;
    QStringList valores_;
    QStringList rotulos_;
    int totalRegistros_ = 0;
    int pagina_ = 1;
};

// The open chart window, if any; cleared when it closes.
extern QPointer<TfrmTemplateGrafico> frmTemplateGrafico;

} // namespace tarvo::reports
