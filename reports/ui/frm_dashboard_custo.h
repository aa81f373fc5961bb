#pragma once

// "Dashboard - Análise Custo": the month's appropriated cost of a product, its class and the
// branch as donuts of the components' shares (gross, net or both), with an optional comparison
// month, and the year's cost by month. The filters are a dock "Filtros"; each change rebuilds.
// A read that fails shows its message and leaves its chart and the ones after it empty.

#include "reports/dashboard_custo.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QDockWidget;
class QLabel;
class QLineEdit;
class QMainWindow;
class QPushButton;
class QRadioButton;

QT_BEGIN_NAMESPACE
class QChartView;
QT_END_NAMESPACE

namespace tarvo::db {
class Database;
}

namespace tarvo::reports {

class TfrmDashboardCusto : public QWidget {
    Q_OBJECT
public:
    TfrmDashboardCusto(db::Database &db, int empresa, QWidget *parent = nullptr);
    ~TfrmDashboardCusto() override;

    // The branch check and, when it passes, the build; false when either stops.
    bool AtualizaDashboard();
    bool MontaDashboard();
    // Puts the product (its description and class) in the filter; false, with the message,
    // when it has no appropriated cost.
    bool EscolheProduto(int produto);
    // "A" both, "B" gross, "L" net.
    QString Modo() const;

    // The donut read (tests make one fail).
    std::function<ResultadoDash(int filial, const QString &mes, EscopoCusto, bool bruto, int chave)>
        leDonut;

    QDockWidget *dockFiltros = nullptr;
    QComboBox *cbbFilial = nullptr, *wwdbMesAno = nullptr, *wwdbComparativo = nullptr,
              *dblckClasse = nullptr;
    QCheckBox *chkComparativo = nullptr;
    QRadioButton *rdgLiq = nullptr, *rdgBruta = nullptr, *rdgAmbos = nullptr;
    QLineEdit *edtCodProd = nullptr, *edtProdDesc = nullptr;
    QPushButton *btnLimpar = nullptr, *btnPesqProd = nullptr;
    QPushButton *tbtnExpandirTela = nullptr, *tbtnAtualizar = nullptr, *btnFechar = nullptr;
    // "donut-chart1" .. "donut-chart12" (index 0 is unused), and "area-chart".
    QList<QChartView *> donuts;
    QList<QLabel *> titulos, subtitulos;
    QChartView *area = nullptr;
    QLabel *captionTitleLineProd = nullptr, *captionTitleLineClasse = nullptr,
           *captionTitleLine = nullptr, *captionPeriodLine = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void montaFiltros(QMainWindow *corpo);
    QWidget *montaGraficos();
    void mostraBlocos();
    int filial() const;
    int produto() const;

    db::Database &db_;
    int empresa_;
    int ultimaFilial_ = -1;
    bool montado_ = false;
};

} // namespace tarvo::reports
