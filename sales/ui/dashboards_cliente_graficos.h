#pragma once

// The customer-service page's two dashboards drawn with Qt Charts: credit (wbDashboardFinanc)
// and sales (wbDashboardVendas). Each shows "Carregando..." while its figures are read and the
// error text when they could not be shown.

#include "framework/ui/painel_dashboard.h"
#include "sales/dashboards_cliente.h"

#include <QWidget>

class QLabel;
class QStackedWidget;

QT_BEGIN_NAMESPACE
class QChart;
class QChartView;
QT_END_NAMESPACE

namespace tarvo::sales {

using PainelDashboard = ui::PainelDashboard;

class DashboardCreditoView : public PainelDashboard {
    Q_OBJECT
public:
    explicit DashboardCreditoView(QWidget *parent = nullptr);

    void Exibe(const DashboardCredito &dados);
    const DashboardCredito &Dados() const { return dados_; }

    QChartView *barQtd = nullptr;    // "bar-chart-qtd"
    QChartView *barVlr = nullptr;    // "bar-chart-vlr"
    QChartView *donutFinanc = nullptr; // "donut-total-financeiro"
    QChartView *donutAtraso = nullptr; // "dias-em-atraso"
    QLabel *legendaQtdAberto = nullptr;  // "legenda-disponivel-qtd-aberto"
    QLabel *legendaQtdVencido = nullptr; // "legenda-disponivel-qtd-vencido"
    QLabel *legendaValor = nullptr;      // "legenda-disponivel-valor"
    QLabel *legendaFinanc = nullptr;     // the slices of "donut-total-financeiro"
    QLabel *legendaAtraso = nullptr;     // the slice of "dias-em-atraso"

private:
    DashboardCredito dados_;
};

class DashboardVendasView : public PainelDashboard {
    Q_OBJECT
public:
    explicit DashboardVendasView(QWidget *parent = nullptr);

    void Exibe(const DashboardVendas &dados);
    const DashboardVendas &Dados() const { return dados_; }

    QChartView *barras = nullptr;     // "bar-chart"
    QLabel *valorMedia = nullptr;     // "valor-media-compras"
    QLabel *valorFaturado = nullptr;  // "valor-total-faturado"

private:
    DashboardVendas dados_;
};

} // namespace tarvo::sales
