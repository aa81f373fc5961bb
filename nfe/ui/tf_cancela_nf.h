#pragma once

// ":: Cancelar NF ::" cancels an issued invoice of a branch (a paper invoice, or an NF-e whose
// cancellation the authority registered) or reverses a denied NF-e; its descendant
// ":: Desvincular NF X Pedido de Venda ::" unlinks the invoice from its sales orders. Each
// window works in its own mode.

#include "nfe/cancela_nf.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace tarvo::nfe {

class TdmNFe;
class TUdm_CancelamentoNFe;

class TF_cancelaNF : public QWidget {
    Q_OBJECT
public:
    TF_cancelaNF(TdmNFe &nfe, TUdm_CancelamentoNFe &dm, QWidget *parent = nullptr);
    ~TF_cancelaNF() override;

    ModoCancelaNF ModoDesvinculacao() const { return modo_; }

    void cbEmpChange();
    void spbPesqClick();
    void bbcancelaClick();
    void LimpaTela();
    const NotaCancelaNF &nota() const { return nota_; }

    QComboBox *cbemp = nullptr;
    QSpinBox *E_nf = nullptr;
    QLineEdit *edtSerie = nullptr;
    QPushButton *spbPesq = nullptr;
    QLineEdit *edtSituacao = nullptr;
    QLineEdit *edtEmissao = nullptr;
    QLineEdit *edtSaida = nullptr;
    QLineEdit *edtVrProdutos = nullptr;
    QLineEdit *edtVrNF = nullptr;
    QLineEdit *edtCodParceiro = nullptr;
    QLineEdit *edtNomeParceiro = nullptr;
    QPushButton *bbcancela = nullptr;
    QPushButton *btnFechar = nullptr;

protected:
    TF_cancelaNF(TdmNFe &nfe, TUdm_CancelamentoNFe &dm, ModoCancelaNF modo, QWidget *parent);
    void keyPressEvent(QKeyEvent *event) override;

private:
    int filial() const;

    TdmNFe &nfe_;
    TUdm_CancelamentoNFe &dm_;
    ModoCancelaNF modo_;
    NotaCancelaNF nota_;
};

class TfrmDesvNFPed : public TF_cancelaNF {
    Q_OBJECT
public:
    TfrmDesvNFPed(TdmNFe &nfe, TUdm_CancelamentoNFe &dm, QWidget *parent = nullptr);

    QPushButton *btnAjuda = nullptr;
};

} // namespace tarvo::nfe
