#pragma once

// ":: Produtividade dos Vendedores ::": one seller's orders per hour, weekday or month, printed
// or shown as a bar chart in a window of its own (one per consultation type). The chart keeps
// a copy of its rows.

#include "framework/db/row_set.h"
#include "reports/seller_productivity.h"
#include "reports/ui/frm_relatorio_vendas.h"

#include <QPointer>

class QAction;
class QComboBox;
class QRadioButton;

QT_BEGIN_NAMESPACE
class QChartView;
class QStackedBarSeries;
QT_END_NAMESPACE

namespace tarvo::reports {

class TfrmGraficoProdutividade : public QWidget {
    Q_OBJECT
public:
    TfrmGraficoProdutividade(TipoProdutividade tipo, QWidget *parent = nullptr);

    // Draws one bar per row in row order with QTD_PED as the value.
    void Exibe(const db::RowSet &rows);
    const db::RowSet &Linhas() const { return linhas_; }
    // "Imprime Gráfico": the chart on a portrait page.
    report::Document DocumentoGrafico() const;

    QChartView *dbChart = nullptr;
    QStackedBarSeries *Series1 = nullptr;
    QAction *actImprimir = nullptr;
    QAction *actFechar = nullptr;

private:
    TipoProdutividade tipo_;
    db::RowSet linhas_;
};

class TfrmGraficoProdPorHora : public TfrmGraficoProdutividade {
    Q_OBJECT
public:
    explicit TfrmGraficoProdPorHora(QWidget *parent = nullptr)
        : TfrmGraficoProdutividade(TipoProdutividade::Hora, parent)
    {
    }
};
class TfrmGraficoProdPorDia : public TfrmGraficoProdutividade {
    Q_OBJECT
public:
    explicit TfrmGraficoProdPorDia(QWidget *parent = nullptr)
        : TfrmGraficoProdutividade(TipoProdutividade::Dia, parent)
    {
    }
};
class TfrmGraficoProdPorMes : public TfrmGraficoProdutividade {
    Q_OBJECT
public:
    explicit TfrmGraficoProdPorMes(QWidget *parent = nullptr)
        : TfrmGraficoProdutividade(TipoProdutividade::Mes, parent)
    {
    }
};

// The open chart windows, cleared when they close.
extern QPointer<TfrmGraficoProdPorHora> frmGraficoProdPorHora;
extern QPointer<TfrmGraficoProdPorDia> frmGraficoProdPorDia;
extern QPointer<TfrmGraficoProdPorMes> frmGraficoProdPorMes;

class TfrmProdutividade_Vendedor : public TfrmRelatorioVendas {
    Q_OBJECT
public:
    explicit TfrmProdutividade_Vendedor(QWidget *parent = nullptr);
    explicit TfrmProdutividade_Vendedor(db::Database &db, QWidget *parent = nullptr);
    static QString Caption();
    void FormShow() override;
    bool actImprimirExecute() override;
    // "Gráfico": the chart window of the type, opened or reused; null when refused.
    TfrmGraficoProdutividade *actGraficoExecute();

    QAction *actGrafico = nullptr;
    QComboBox *cbbFilial = nullptr;
    QComboBox *cbbVendedor = nullptr;
    QComboBox *cbbTipoMovto = nullptr;
    QComboBox *cbbCanalVenda = nullptr;
    QRadioButton *rbPorHora = nullptr;
    QRadioButton *rbPorDia = nullptr;
    QRadioButton *rbPorMes = nullptr;
    QRadioButton *rbDtEmissao = nullptr;
    QRadioButton *rbDtEntrega = nullptr;
    QRadioButton *rbDtCadastro = nullptr;

    // The parameters as the controls give them; false after a refusal's message.
    bool Parametros(ArgsProdutividade &a, bool focoInicial);
    TipoProdutividade Tipo() const;
    db::RowSet Consulta(const ArgsProdutividade &a) const;

private:
    void canalAlterado();
    bool imprime();
};

} // namespace tarvo::reports
