#pragma once

// ":: Pedido de Venda - Adição de Lote Validade ::": the manual batch links of the order's
// current item (Tdm_venda.tbItemLoteValidade). It frees itself when it closes; the close is
// refused while the links exceed the item's quantity.

#include "framework/ui/frm_temp_new_form.h"

#include <memory>

class QLineEdit;
class QPushButton;
class QTableView;

namespace tarvo::db {
class DatasetModel;
}

namespace tarvo::sales {

class LoteValidadeItem;
class Tdm_venda;

class TfrmPedidoLoteValidade : public TfrmTempNewForm {
    Q_OBJECT
public:
    TfrmPedidoLoteValidade(Tdm_venda &dm, QWidget *parent = nullptr);
    ~TfrmPedidoLoteValidade() override;

    static QString Caption();

    void btnAdicionarClick();
    void btnRemoverClick();

    QLineEdit *edtProduto = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QLineEdit *edtQuantidade = nullptr;
    QLineEdit *edtLote = nullptr;
    QPushButton *btnAdicionar = nullptr;
    QPushButton *btnRemover = nullptr;
    QTableView *grdLotes = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    Tdm_venda &dm_;
    std::unique_ptr<LoteValidadeItem> lotes_;
    db::DatasetModel *model_ = nullptr;
};

} // namespace tarvo::sales
