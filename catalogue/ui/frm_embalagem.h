#pragma once

// ":: Embalagem ::": the packaging register, a member of the side-register family with a
// weight range and a linked product. The product is chosen in the product lookup (TF_tabProd),
// which leaves its choice in the stock data module's product cursor.

#include "catalogue/ui/frm_side_registers.h"

#include <functional>

class QPushButton;

namespace tarvo::stock {
class Tdm_est;
}

namespace tarvo::catalogue {

class TfrmEmbalagem : public TfrmCadastroAuxiliar {
    Q_OBJECT
public:
    explicit TfrmEmbalagem(QWidget *parent = nullptr);
    TfrmEmbalagem(db::Database &db, QWidget *parent = nullptr);

    // The stock data module whose tbProd holds the lookup's choice (default: the program's).
    void setStockModule(std::function<stock::Tdm_est *()> source);

    void btnPesquisarProdutoClick();
    void edtDescrProdutoEnter();
    void tbsDetalheEnter();

    QLineEdit *dbeCodProd = nullptr;
    QLineEdit *edtDescrProduto = nullptr;
    QPushButton *btnPesquisarProduto = nullptr;

protected:
    void afterNew() override;
    void afterAlter() override;
    void afterSave() override;
    void afterCancel() override;
    bool beforeSave() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void enableProductControls(bool enabled);
    // Shows the linked product's description (step 2 of the lookup).
    void showProduct();

    std::function<stock::Tdm_est *()> stockModule_;
};

} // namespace tarvo::catalogue
