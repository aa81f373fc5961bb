#pragma once

// ":: ZodeZev - Conferência Padrão ::": one weighing of the conference's current item entered
// once and recorded N times, with its storage-unit labels and the item's sums, in one
// transaction through the conference rules.

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::barcode {

class TfrmCodeBarConfDesc;

class TfrmCodeBarConfPadrao : public QDialog {
    Q_OBJECT
public:
    TfrmCodeBarConfPadrao(db::Database &db, TfrmCodeBarConfDesc &conferencia, QWidget *parent = nullptr);
    ~TfrmCodeBarConfPadrao() override;
    static QString Caption();

    void Adicionar();

    QLineEdit *edtCodProd = nullptr;
    QLineEdit *edtDescProd = nullptr;
    QLineEdit *edtUnid = nullptr;
    QComboBox *cbPallet = nullptr;
    QComboBox *cbEmpilhadeira = nullptr;
    QDoubleSpinBox *edtTara = nullptr;
    QDoubleSpinBox *edtPacotes = nullptr;
    QDoubleSpinBox *edtEmbalagem = nullptr;
    QDoubleSpinBox *edtPesoBruto = nullptr;
    QDoubleSpinBox *edtQtd = nullptr;
    QLineEdit *edtVezes = nullptr;
    QPushButton *btnAdicionar = nullptr;

private:
    double peso(const QComboBox *cb) const;
    double dado(const QString &coluna) const;
    void recalcula();
    void pacotesSaiu();
    void brutoSaiu();
    void qtdSaiu();

    db::Database &db_;
    TfrmCodeBarConfDesc &conf_;
    int linha_ = -1;
};

} // namespace tarvo::barcode
