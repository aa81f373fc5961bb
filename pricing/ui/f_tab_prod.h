#pragma once

// ":: Consulta de Produtos ::": the product lookup that other windows open without waiting. It
// lists the company's products over the stock module's tbProd, limited to one branch's
// products when the opener sets Filial. Enter in the search box or the grid confirms the
// current product: the chosen flag is set, ProdutoSelecionado is emitted and the window closes;
// tbProd stays on the chosen product for the opener to read.

#include <QWidget>

#include <memory>

class QLineEdit;
class QRadioButton;
class QTableView;

namespace tarvo::db {
class DatasetModel;
}

namespace tarvo::stock {
class Tdm_est;
}

namespace tarvo::pricing {

class TF_tabProd;

// The open lookup, if any, and whether the last one closed on a chosen product (cleared each
// time one is shown).
extern TF_tabProd *F_tabProd;
extern bool ProdutoEscolhidoTabProd;

class TF_tabProd : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Filial MEMBER Filial)
public:
    // On the program's stock module; with none, a module of its own on the main connection.
    explicit TF_tabProd(stock::Tdm_est *est = nullptr, QWidget *parent = nullptr);
    ~TF_tabProd() override;

    // The branch whose products are listed; 0: every product of the company.
    int Filial = 0;

    stock::Tdm_est &modulo() const { return *est_; }
    void FormShow();
    void Pesquisa();
    // Confirms the current product (nothing with an empty list).
    void Escolhe();

    QRadioButton *rdbDescricao = nullptr;
    QRadioButton *rdbCodigo = nullptr;
    QLineEdit *edtPesquisa = nullptr;
    QTableView *grdProdutos = nullptr;

Q_SIGNALS:
    void ProdutoSelecionado(int codProd);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<stock::Tdm_est> proprio_;
    stock::Tdm_est *est_ = nullptr;
    db::DatasetModel *model_ = nullptr;
};

} // namespace tarvo::pricing
