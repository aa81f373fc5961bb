#pragma once

// "Pesquisar veículo por placa": the current company's vehicles searched by plate or model at
// every key; the vehicle of the current row is CodVei() when the dialog closes (0 after Esc or
// with no row).

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::commercial {

class TfrmPesquisarVeiculo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPesquisarVeiculo(db::Database &db, QWidget *parent = nullptr);

    void Pesquisar();
    // Double-click, Enter in the grid and "Fechar": the current row's vehicle is the choice.
    void Escolhe();
    int CodVei() const { return codVei_; }

    QRadioButton *rdbPlaca;
    QRadioButton *rdbModelo;
    QCheckBox *ckbPorSemelhanca;
    QLineEdit *edtPesquisa;
    QTableWidget *dbgVeiculos;
    QPushButton *btnFechar;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    db::Database &db_;
    int codVei_ = 0;
};

} // namespace tarvo::commercial
