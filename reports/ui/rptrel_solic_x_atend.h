#pragma once

// ":: Solicitado X Atendido ::": requested against invoiced, in value or net weight, per month
// (with a bar and a pie chart under the totals) or per product. The charts are drawn from the
// last run's rows alone.

#include "framework/db/row_set.h"
#include "reports/requested_fulfilled.h"
#include "reports/ui/frm_relatorio_vendas.h"

#include <QPointer>

class QComboBox;
class QFormLayout;
class QLineEdit;

QT_BEGIN_NAMESPACE
class QBarSeries;
class QChartView;
class QPieSeries;
QT_END_NAMESPACE

namespace tarvo {
class TRyCheckCombo;
}

namespace tarvo::reports {

class TOpcoesRelatorio;

class TrptrelSolicXAtend : public TfrmRelatorioVendas {
    Q_OBJECT
public:
    explicit TrptrelSolicXAtend(QWidget *parent = nullptr);
    explicit TrptrelSolicXAtend(db::Database &db, QWidget *parent = nullptr);
    ~TrptrelSolicXAtend() override;
    static QString Caption();
    void FormShow() override;
    bool actImprimirExecute() override;
    void actPesquisarExecute();
    void edtCodProdExit();
    // The lookup's chosen product fills the code and the description.
    void produtoEscolhido(int codProd);
    // The parameters as the controls give them.
    SP_ERP_CONS_SOLIC_ATEND_Args Parametros() const;

    QComboBox *cbbFilial = nullptr;
    TRyCheckCombo *cxckhbxVendedor = nullptr;
    QComboBox *cbbFabricante = nullptr;
    QComboBox *cbbTipoMovto = nullptr;
    QLineEdit *edtCodProd = nullptr;
    QLineEdit *edtProd = nullptr;
    TOpcoesRelatorio *wwrdgTipo = nullptr;
    TOpcoesRelatorio *wwrdgAnalise = nullptr;
    TOpcoesRelatorio *wwrdgData = nullptr;
    TOpcoesRelatorio *wwrdgItemCanc = nullptr;
    TOpcoesRelatorio *wwrdgOrdem = nullptr;
    QComboBox *cbbTipoOrdem = nullptr;
    TOpcoesRelatorio *wwrdgGrafico = nullptr;
    // The summary's charts, drawn off screen and printed as pictures.
    QChartView *grfBarras = nullptr;
    QChartView *grfPizza = nullptr;
    QBarSeries *srsBarras = nullptr;
    QPieSeries *srsPizza = nullptr;

private Q_SLOTS:
    void produtoNaPesquisa(int codProd) { produtoEscolhido(codProd); }

private:
    void montaOpcoes(QFormLayout *form);
    void tipoAlterado();
    bool imprime();
    QList<QImage> desenhaGraficos(const db::RowSet &rows);
};

extern QPointer<TrptrelSolicXAtend> rptrelSolicXAtend;

} // namespace tarvo::reports
