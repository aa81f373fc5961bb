#pragma once

// "Dashboard - Vendas": the current company's month in summary boxes, progress bars, the
// invoicing area chart, the sellers' donut, the cities' bars and the ranking knobs. Built on the
// first showing and on "Atualizar dados"; a read that fails shows its message and leaves its
// chart and the ones after it empty.

#include "framework/ui/painel_dashboard.h"
#include "reports/dashboard_vendas.h"

#include <functional>

class QLabel;
class QPushButton;
class QTabWidget;

QT_BEGIN_NAMESPACE
class QChartView;
QT_END_NAMESPACE

namespace tarvo::db {
class Database;
}

namespace tarvo::reports {

class CaixasResumoView;
class BarrasProgressoView;
class GradeKnobsView;

// Docks and undocks a dashboard: inside the main window's area it becomes a window of its own
// ("Diminuir -"); on its own it goes back to the area ("Tela cheia +").
void AlternaTelaCheia(QWidget *dashboard, QPushButton *botao);

class PainelVendas : public ui::PainelDashboard {
    Q_OBJECT
public:
    explicit PainelVendas(QWidget *parent = nullptr);
    // Shows the charts in place of the notice.
    void mostraGraficos() { exibePainel(); }

    CaixasResumoView *caixas = nullptr;
    BarrasProgressoView *progresso = nullptr;
    GradeKnobsView *knobs = nullptr;
    QChartView *area = nullptr;      // "area-chart"
    QChartView *donut = nullptr;     // "donut-chart"
    QChartView *barras = nullptr;    // "bar-chart"
    QLabel *captionSmallBoxes = nullptr, *captionTitleLine = nullptr,
           *captionPeriodLine = nullptr, *captionTitleDonut = nullptr,
           *captionPeriodDonut = nullptr, *captionTitleBar = nullptr, *captionPeriodBar = nullptr,
           *captionProgressTrio = nullptr, *captionTitleGroupKnobs = nullptr,
           *captionPeriodGroupKnobs = nullptr;
};

class TfrmDashboardVendas : public QWidget {
    Q_OBJECT
public:
    explicit TfrmDashboardVendas(db::Database &db, int empresa, int usuario,
                                 QWidget *parent = nullptr);

    // Reads the seven routines in order and fills the charts; false at the first failure.
    bool MontaDashboard();

    // The ranking read (tests make one fail).
    std::function<ResultadoDash(RankingDash)> leRanking;

    PainelVendas *painel = nullptr;
    QPushButton *tbtnExpandirTela = nullptr;
    QPushButton *tbtnAtualizar = nullptr;
    QPushButton *btnFechar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Empties the charts from step `passo` (1..7) on.
    void limpaDesde(int passo);

    db::Database &db_;
    int empresa_;
    int usuario_;
    bool montado_ = false;
};

} // namespace tarvo::reports
