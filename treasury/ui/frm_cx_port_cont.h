#pragma once

// " :: Lançamento ::": completes a settlement of the cash interface with its holder, its
// liquidation account and a history. Mode 0 for a receipt, 1 for a payment.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace tarvo::db {
class Database;
}

namespace tarvo::treasury {

class TfrmCXPortCont : public QDialog {
    Q_OBJECT
public:
    TfrmCXPortCont(db::Database &db, int empresa, QWidget *parent = nullptr);
    ~TfrmCXPortCont() override;

    int Modo = 0;

    int codPort() const;
    QString codCta() const;
    QString historico() const;

    // "Dados não encontrados!" unless the holder and account exist together; accepts otherwise.
    void btnSalvarClick();

    QSpinBox *dbeCodPort = nullptr;
    QLabel *lblPortador = nullptr;
    QLineEdit *dbeCodCta = nullptr;
    QLabel *lblConta = nullptr;
    QLineEdit *edtHistorico = nullptr;
    QPushButton *btnSalvar = nullptr;

private:
    void mostraNomes();

    db::Database &db_;
    int empresa_ = 0;
};

} // namespace tarvo::treasury
