#pragma once

// ":: Escolha a Opção ::": a unit price that differs from the original is either an authorised
// price (it becomes the original) or a commercial allowance (the difference is the seller's).

#include <QDialog>

class QRadioButton;
class QPushButton;

namespace tarvo::sales {

class TfrmEscolhaOpcAutoPorVb : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEscolhaOpcAutoPorVb(QWidget *parent = nullptr);

    enum class Opcao { Nenhuma, PrecoAutorizado, VerbaComercial };
    Opcao Escolhida() const;

    void btnConfirmarClick();
    void btnCancelarClick();

    QRadioButton *rbPrecoAutorizado = nullptr;
    QRadioButton *rbVerbaComercial = nullptr;
    QPushButton *btnConfirmar = nullptr;
    QPushButton *btnCancelar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;
};

} // namespace tarvo::sales
