#pragma once

// The supplier purchase history TfrmConsHistCompForn (":: Consulta Histórico de Compras por
// Fornecedor ::"): the orders of a period, optionally of one supplier, holding one product and in
// one status, with the total of their values, and the items of the order under the cursor. A
// double click opens the order in the purchase order window.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_grid_to_grid.h"
#include "purchasing/tdm_compras.h"

#include <QDate>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvo::stock {
class Tdm_est;
}

namespace tarvo::purchasing {

class TfrmConsHistCompForn : public TfrmTempGridToGrid {
    Q_OBJECT
public:
    explicit TfrmConsHistCompForn(db::Database &db, QWidget *parent = nullptr);
    ~TfrmConsHistCompForn() override;

    static QString Caption();

    db::Dataset &pedidos() { return pedidos_; }
    db::Dataset &itens() { return dm_.adodtsPed_Compra_Item; }

    // The filters as the lookups leave them (0: none).
    void escolheFornecedor(int codigo, const QString &fantasia);
    void escolheProduto(int codigo, const QString &descricao);
    void actPesqFornExecute();
    void actPesqProdExecute();
    bool actLocalizarExecute() override;
    // Opened from a purchase order (its supplier code and date): that supplier fixed, every
    // status, from the order's date to today, searched at once.
    void AbreDoPedido(int fornecedor, const QDate &dataPedido);
    // Opens the order under the cursor in a new purchase order window; the window.
    QWidget *dbGridMainSupDblClick();

    QLineEdit *edtFornecedor = nullptr;
    QPushButton *btnPesqForn = nullptr;
    QPushButton *btnCancForn = nullptr;
    QLineEdit *edtProduto = nullptr;
    QPushButton *btnPesqProd = nullptr;
    QPushButton *btnCancProd = nullptr;
    QComboBox *cbbSituacao = nullptr;
    QLabel *lblTotal = nullptr;

private:
    db::Database &db_;
    Tdm_compras dm_;
    db::Dataset pedidos_;
    int fornecedor_ = 0;
    int produto_ = 0;
    std::unique_ptr<stock::Tdm_est> estoque_;
};

} // namespace tarvo::purchasing
