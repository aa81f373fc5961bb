#pragma once

// The product x supplier processing TfrmProcessaRelProdxForn: for one branch and period, the
// supplier and product pairs of the purchase orders (of one product, one supplier or every
// supplier) that the relation does not have yet are inserted; existing relations stay as
// they are.

#include "framework/ui/frm_temp_new_form.h"

#include <memory>

class QComboBox;
class QLineEdit;
class QRadioButton;
class QToolButton;
class QGroupBox;

namespace tarvo::db {
class Database;
}

namespace tarvo::stock {
class Tdm_est;
}

namespace tarvo::purchasing {

class TfrmProcessaRelProdxForn : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmProcessaRelProdxForn(db::Database &db, QWidget *parent = nullptr);
    ~TfrmProcessaRelProdxForn() override;

    static QString Caption(); // ":: Processa Relacionamento Produto x Fornecedor ::"

    void rdbProdutoClick();
    void rdbFornecedorClick();
    void rdbAmbosClick();
    bool CarregaProduto();
    bool CarregaFornecedor();
    void btnPesquisaProdClick();
    void btnPesquisaFornClick();
    bool ValidaParametros();
    // Runs the processing; the number of relations inserted, -1 when stopped before it.
    int actGridExecute();

    QComboBox *cbbFilial = nullptr;
    QLineEdit *mskDtIni = nullptr;
    QLineEdit *mskDtFim = nullptr;
    QRadioButton *rdbProduto = nullptr;
    QRadioButton *rdbFornecedor = nullptr;
    QRadioButton *rdbAmbos = nullptr;
    QGroupBox *grbProduto = nullptr;
    QGroupBox *grbFornecedor = nullptr;
    QLineEdit *edtCodProd = nullptr;
    QLineEdit *edtDescProd = nullptr;
    QToolButton *btnPesquisaProd = nullptr;
    QLineEdit *edtCodForn = nullptr;
    QLineEdit *edtRazaoForn = nullptr;
    QToolButton *btnPesquisaForn = nullptr;

private:
    int filial() const;
    db::Database &db_;
    std::unique_ptr<stock::Tdm_est> estoque_;
};

} // namespace tarvo::purchasing
