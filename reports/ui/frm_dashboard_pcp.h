#pragma once

// "Dashboard - PCP": the current company's production month in summary boxes, each product's
// share, the plans against what was made and the inputs' consumption against loss (both
// scrolling sideways when long), and production against loss by month. All five reads are
// made first; the charts are drawn only when all of them succeeded, else the failing read's
// message is shown and the charts stay empty.

#include "framework/ui/painel_dashboard.h"
#include "reports/dashboard_pcp.h"

#include <functional>

class QLabel;
class QPushButton;

QT_BEGIN_NAMESPACE
class QChartView;
QT_END_NAMESPACE

namespace tarvo::reports {

class CaixasResumoView;
class GraficoRolagem;

class PainelPCP : public ui::PainelDashboard {
    Q_OBJECT
public:
    explicit PainelPCP(QWidget *parent = nullptr);
    void mostraGraficos() { exibePainel(); }

    CaixasResumoView *caixas = nullptr;
    QChartView *donut = nullptr;    // "donut-chart"
    GraficoRolagem *barras = nullptr;     // "bar-chart"
    GraficoRolagem *empilhadas = nullptr; // "bar-chart-stacked"
    QChartView *linha = nullptr;    // "line-chart"
    QLabel *captionSmallBoxes = nullptr, *captionTitleDonut = nullptr,
           *captionSubTitleDonut = nullptr, *captionTitleBar = nullptr,
           *captionPeriodBar = nullptr, *captionTitleStackedBar = nullptr,
           *captionPeriodStackedBar = nullptr, *captionTitleLine = nullptr,
           *captionPeriodLine = nullptr;
};

class TfrmDashboardPCP : public QWidget {
    Q_OBJECT
public:
    TfrmDashboardPCP(db::Database &db, int empresa, int usuario, QWidget *parent = nullptr);

    bool MontaDashboard();
    // The summary read (tests make one fail).
    std::function<ResumoDash()> leResumo;

    PainelPCP *painel = nullptr;
    QPushButton *tbtnExpandirTela = nullptr, *tbtnAtualizar = nullptr, *btnFechar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void limpa();

    db::Database &db_;
    int empresa_;
    int usuario_;
    bool montado_ = false;
};

} // namespace tarvo::reports
