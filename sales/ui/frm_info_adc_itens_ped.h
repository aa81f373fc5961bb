#pragma once

// ":: Informações do Pedido ::": per item of the order its net sale price, purchase cost and
// margin, the order's margin, and the price lists and quantity bands of the chosen item's
// product. Read-only.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_new_form.h"

class QLineEdit;
class QTableView;

namespace tarvo::db {
class DatasetModel;
}

namespace tarvo::sales {

class Tdm_venda;

class TfrmInfoAdcItensPed : public TfrmTempNewForm {
    Q_OBJECT
public:
    TfrmInfoAdcItensPed(Tdm_venda &dm, QWidget *parent = nullptr);
    ~TfrmInfoAdcItensPed() override;

    static QString Caption();

    // The price lists of the product (nothing for a product that is not a code).
    void CarregaListasPrecoProduto(const QString &produto);

    db::Dataset cdsPrecosCompra;
    db::Dataset adoqryConsListaPreco;
    db::Dataset adoqryConsPromCrit;
    QTableView *grdPrecosCompra = nullptr;
    QTableView *grdListasPreco = nullptr;
    QTableView *grdPromCrit = nullptr;
    QLineEdit *edtMargemPedido = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void carregaPainel();
    void linhaPrecoAlterada();
    void listaAlterada();
    Tdm_venda &dm_;
    db::DatasetModel *precosModel_ = nullptr;
    db::DatasetModel *listasModel_ = nullptr;
    db::DatasetModel *faixasModel_ = nullptr;
    int produtoListas_ = 0;
    bool mostrado_ = false;
};

} // namespace tarvo::sales
