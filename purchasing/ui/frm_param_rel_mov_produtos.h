#pragma once

// ":: Parâmetros Relatório Movimentação de Produtos ::", TfrmParamRelMovProdutos: the custom
// columns of the product-movement report per branch of the current company (one row each,
// purchasing/movimentacao_produtos_report.h).

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::purchasing {

class TfrmParamRelMovProdutos : public QWidget {
    Q_OBJECT
public:
    explicit TfrmParamRelMovProdutos(db::Database &db, QWidget *parent = nullptr);
    static QString Caption();

    void FormShow();
    void PesquisaParametros();
    void actNovoExecute();
    // False when a check or the save refused it (the message shown).
    bool actSalvarExecute();
    bool ValidaParametros();
    // Loads the list's row into the detail controls, for a change.
    void editaLinha(int row);

    QLineEdit *edtTxtPesquisa = nullptr;
    QCheckBox *ckbPorSemelhanca = nullptr;
    QCheckBox *ckbTodosRegistros = nullptr;
    QTableWidget *grdParametros = nullptr;
    QComboBox *cbbFilial = nullptr;
    QComboBox *cbbCFOP = nullptr;
    QLineEdit *edtDescCFOP = nullptr;
    QComboBox *cbbTipoMovto[3] = {nullptr, nullptr, nullptr};
    QLineEdit *edtDescTipoMovto[3] = {nullptr, nullptr, nullptr};
    QPushButton *btnNovo = nullptr;
    QPushButton *btnSalvar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    db::Database &db_;
    bool novo_ = true;
    bool shown_ = false;
};

} // namespace tarvo::purchasing
