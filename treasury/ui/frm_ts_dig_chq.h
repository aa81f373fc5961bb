#pragma once

// ":: Digitação do Cheque ::": a cheque keyed by hand (bank, agency, account, number and,
// together, the owner's name and CPF/CNPJ). What was confirmed stays in Cheque(); a bank of 0
// means nothing was confirmed, and the caller then writes nothing. A cheque whose magnetic line
// was already read comes preset: its bank data shown read-only, only the owner to type.
// TfrmTs_DigChq2, captioned the same: only the owner of a cheque whose magnetic line was read.
// Neither touches the database.

#include <QDialog>
#include <QString>

#include <optional>

class QLineEdit;
class QPushButton;

namespace tarvo::treasury {

struct ChequeDigitado {
    int banco = 0; // 0: nothing confirmed
    QString agencia;
    QString conta;
    QString numero;
    QString nome;
    QString cpfCnpj;
    // The bank as stored: three digits with leading zeros.
    QString bancoTexto() const;
    // Bank (three digits), agency, account and number trimmed and joined by ".".
    QString chave() const;
};

// The bank data of a cheque already read, shown read-only.
struct ChequePredefinido {
    QString banco, agencia, conta, numero;
};

// The document check of both dialogs on leaving the CPF/CNPJ box: empty is not tested; more than
// 11 characters is a CNPJ, else a CPF. The message of a wrong one ("CNPJ inválido", "CPF
// inválido"), empty when it passes.
QString RecusaDocumentoCheque(const QString &documento);

class TfrmTs_DigChq : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTs_DigChq(QWidget *parent = nullptr);
    ~TfrmTs_DigChq() override;

    void Predefine(const ChequePredefinido &cheque);

    // Checks the boxes in order (each refusal shows its message and focuses its box) and, when
    // all pass, keeps the cheque and accepts.
    void btnConfirmarClick();
    void edtCpfCnpjExit();
    const ChequeDigitado &Cheque() const { return cheque_; }

    QLineEdit *edtBanco;
    QLineEdit *edtAgencia;
    QLineEdit *edtConta;
    QLineEdit *edtNumero;
    QLineEdit *edtNome;
    QLineEdit *edtCpfCnpj;
    QPushButton *btnConfirmar;
    QPushButton *btnAjuda;
    QPushButton *btnCancelar;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ChequeDigitado cheque_;
};

// The owner's name and CPF/CNPJ of a cheque whose magnetic line was read, both required. Nome
// and CpfCnpj are cleared when it is shown and when it is closed without confirming.
class TfrmTs_DigChq2 : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTs_DigChq2(QWidget *parent = nullptr);
    ~TfrmTs_DigChq2() override;

    void btnConfirmarClick();
    void edtCpfCnpjExit();

    QString Nome;
    QString CpfCnpj;

    QLineEdit *edtNome;
    QLineEdit *edtCpfCnpj;
    QPushButton *btnConfirmar;
    QPushButton *btnCancelar;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int r) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace tarvo::treasury
