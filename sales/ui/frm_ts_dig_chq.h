#pragma once

// ":: Digitação do Cheque ::": a cheque keyed by hand (bank, agency, account, number and,
// together, the owner's name and CPF/CNPJ). What was confirmed stays in Cheque(); a bank of 0
// means nothing was confirmed.

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

namespace tarvo::sales {

struct ChequeDigitado {
    int banco = 0;
    QString agencia;
    QString conta;
    QString numero;
    QString nome;
    QString cpfCnpj;
    // Bank, agency, account and number trimmed and joined by ".".
    QString chave() const;
};

class TfrmTs_DigChq : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTs_DigChq(QWidget *parent = nullptr);

    // Checks the boxes in order (each refusal shows its message and focuses its box) and, when
    // all pass, keeps the cheque and accepts.
    void btnConfirmarClick();
    const ChequeDigitado &Cheque() const { return cheque_; }

    QLineEdit *edtBanco;
    QLineEdit *edtAgencia;
    QLineEdit *edtConta;
    QLineEdit *edtNumero;
    QLineEdit *edtNome;
    QLineEdit *edtCpfCnpj;
    QPushButton *btnConfirmar;
    QPushButton *btnCancelar;

private:
    ChequeDigitado cheque_;
};

} // namespace tarvo::sales
