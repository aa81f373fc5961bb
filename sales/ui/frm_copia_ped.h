#pragma once

// ":: Cópia de Pedido ::": a new sales order from an order with kit compositions. The seller
// picks what the new order takes over (customer, price list, branch and movement type reach it;
// address, seller and payment condition are shown and may be changed); "Criar Pedido" opens the
// new order in the customer-service entry window and the kit wizard over it in copy mode, with
// the old compositions priced again in the chosen list.

#include "sales/copia_pedido.h"
#include "sales/ui/frm_assistente_composicao_kit.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tarvo::sales {

class TF_orcamentos;

// The order list that opened the copy (set with the hand-over of CopiaPedidoEntregue).
QPointer<TF_orcamentos> &ListaCopiaPedido();

class TfrmCopiaPed : public QDialog {
    Q_OBJECT
public:
    TfrmCopiaPed(TF_orcamentos &lista, const DadosCopiaPedido &dados, QWidget *parent = nullptr);
    ~TfrmCopiaPed() override;

    static QString Caption(); // ":: Cópia de Pedido ::"

    // The old compositions' display data, built when the window is created.
    const QList<TDadosPrincipaisExibicaoCopia> &Exibicao() const { return exibicao_; }
    // The wizard "Criar Pedido" opened (nullptr before, or when it stopped).
    TfrmAssistenteComposicaoKit *Assistente() const { return assistente_; }
    // Hooks of the wizard it opens, for tests (set before "Criar Pedido").
    std::function<void(TfrmAssistenteComposicaoKit &)> preparaAssistente;
    // The customer lookup (TF_conCliente); tests replace it.
    std::function<int()> consultaCliente;

    QCheckBox *chkCliente = nullptr;
    QCheckBox *chkListaPreco = nullptr;
    QCheckBox *chkFilial = nullptr;
    QCheckBox *chkEndereco = nullptr;
    QCheckBox *chkVendedor = nullptr;
    QCheckBox *chkCondPagto = nullptr;
    QCheckBox *chkTipoMovto = nullptr;
    QComboBox *cbxFilial = nullptr;
    QComboBox *cbxListaPreco = nullptr;
    QLineEdit *edtCodCliente = nullptr;
    QToolButton *btnPesqCliente = nullptr;
    QLineEdit *edtNomeCliente = nullptr;
    QComboBox *cbxVendedor = nullptr;
    QComboBox *cbxTipoMovto = nullptr;
    QComboBox *cbxEndereco = nullptr;
    QLabel *lblQtdProdutos = nullptr;
    QLabel *lblQtdComposicoes = nullptr;
    QLabel *lblValorComposicoes = nullptr;
    QPushButton *btnCriarPedido = nullptr;
    QPushButton *btnCancelar = nullptr;

    void chkClienteClick();
    void chkListaPrecoClick();
    void chkFilialClick();
    void chkOutrosClick();
    void edtCodClienteExit();
    void btnPesqClienteClick();
    void btnCriarPedidoClick();

private:
    void carregaCombos();
    void montaExibicao();
    int filialEscolhida() const;

    TF_orcamentos &lista_;
    DadosCopiaPedido dados_;
    QString listaAntiga_;
    bool carregou_ = true;
    QList<TDadosPrincipaisExibicaoCopia> exibicao_;
    QPointer<TfrmAssistenteComposicaoKit> assistente_;
};

} // namespace tarvo::sales
