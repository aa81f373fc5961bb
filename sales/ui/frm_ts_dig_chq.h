#pragma once

// ":: Digitação do Cheque ::": a cheque keyed by hand (bank, agency, account, number and,
// together, the owner's name and CPF/CNPJ). What was confirmed stays in Cheque(); a bank of 0
// means nothing was confirmed. ":: Digitação do Cheque ::" of TfrmTs_DigChq2: only the owner of a
// cheque whose magnetic line was read.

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

// The owner's name and CPF/CNPJ of a cheque whose magnetic line was read, both required. Nome
// and CpfCnpj are cleared when it is shown and when it is closed without confirming.
class TfrmTs_DigChq2 : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTs_DigChq2(QWidget *parent = nullptr);

    void btnConfirmarClick();

    QString Nome;
    QString CpfCnpj;

    QLineEdit *edtNome;
    QLineEdit *edtCpfCnpj;
    QPushButton *btnConfirmar;
    QPushButton *btnCancelar;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int r) override;
};

} // namespace tarvo::sales
