#pragma once

// ":: Pedidos em Carteira ::": the sales orders still in the portfolio of a period, per order
// with its items, per product, or summed per city, itinerary or seller.

#include "reports/orders_in_portfolio.h"
#include "reports/ui/frm_relatorio_vendas.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolButton;

namespace tarvo {
class TRyCheckCombo;
}

namespace tarvo::reports {

class TOpcoesRelatorio;

class TrptrelPedidosEmCarteira : public TfrmRelatorioVendas {
    Q_OBJECT
public:
    explicit TrptrelPedidosEmCarteira(QWidget *parent = nullptr);
    explicit TrptrelPedidosEmCarteira(db::Database &db, QWidget *parent = nullptr);
    static QString Caption();
    void FormShow() override;
    bool actImprimirExecute() override;
    // "Tipo": the three summaries enable the ordering groups.
    void wwrdgTipoClick();
    // False after "Fornecedor não cadastrado" (the focus back on the code).
    bool edtCodFornExit();
    // Opens the supplier lookup without waiting; what it leaves is copied on activation.
    void btnPesqFornClick();
    // While a supplier was picked in the lookup, its code and name over the edits.
    void FormActivate();
    void LimpaTiposMovto();
    void LimpaClasses();
    void LimpaFornecedor();
    // The arguments Imprimir sends for the chosen "Tipo".
    PedidosEmCarteiraResumoArgs Parametros() const;
    LayoutCarteira Layout() const;

    QComboBox *cbbFilial = nullptr;
    QComboBox *cbbVendedor = nullptr;
    TRyCheckCombo *cxckhbxTipoMovto = nullptr;
    TRyCheckCombo *cxckhbxClasse = nullptr;
    TRyCheckCombo *cxckhbxSituacao = nullptr;
    QLineEdit *edtCodForn = nullptr;
    QLineEdit *edtFantasia = nullptr;
    QToolButton *btnPesqForn = nullptr;
    TOpcoesRelatorio *wwrdgTipoData = nullptr;
    QCheckBox *chkBloqTipoMovto = nullptr;
    QCheckBox *chkBloqRegraCred = nullptr;
    TOpcoesRelatorio *wwrdgTipo = nullptr;
    TOpcoesRelatorio *wwrdgOrdenacao = nullptr;
    TOpcoesRelatorio *wwrdgOrdem = nullptr;
    // Test seam: the routine's rows before they are printed.
    std::function<void(const db::RowSet &)> aoConsultar;

protected:
    void changeEvent(QEvent *event) override;

private:
    bool imprime();
    bool escolhido_ = false;
    int codigoEscolhido_ = 0;
    QString fantasiaEscolhida_;
};

} // namespace tarvo::reports
