#pragma once

// ":: Pedidos por Produto ::": the orders of one product, or of every product one group each,
// in a period, by branch, order situation and movement types.

#include "reports/ui/frm_relatorio_vendas.h"

#include <QPointer>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tarvo {
class TRyCheckCombo;
}

namespace tarvo::reports {

class TOpcoesRelatorio;

class TrptrelPedidosPorProduto : public TfrmRelatorioVendas {
    Q_OBJECT
public:
    explicit TrptrelPedidosPorProduto(QWidget *parent = nullptr);
    explicit TrptrelPedidosPorProduto(db::Database &db, QWidget *parent = nullptr);
    ~TrptrelPedidosPorProduto() override;
    static QString Caption();
    void FormShow() override;
    bool actImprimirExecute() override;
    // Its help is captioned ":: Ajuda - " (a blank after the dash) + the caption.
    void actAjudaExecute() override;

    // The product of the typed display code, or the first whose description holds the text.
    void edtCodProdExit();
    void edtDescProdExit();
    void btnPesquisaCliClick();
    // The lookup's chosen product fills both edits.
    void produtoEscolhido(int codProd);

    QComboBox *cbbFilial = nullptr;
    QLineEdit *edtCodProd = nullptr;
    QLineEdit *edtDescProd = nullptr;
    QPushButton *btnPesquisaCli = nullptr;
    TRyCheckCombo *cxckhbxTipoMovto = nullptr;
    QPushButton *cxbtnLimpaTipoMovto = nullptr;
    TOpcoesRelatorio *rgSitPed = nullptr;
    TOpcoesRelatorio *rgTipoDataPed = nullptr;

private Q_SLOTS:
    void produtoNaPesquisa(int codProd) { produtoEscolhido(codProd); }

private:
    bool imprime();
    void buscaProduto(const QString &condicao, const QString &valor);
};

extern QPointer<TrptrelPedidosPorProduto> rptrelPedidosPorProduto;

} // namespace tarvo::reports
