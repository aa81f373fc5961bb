#pragma once

// The purchase history by product TfrmConsHistCompProd: the order lines of one product (or of
// every product) in a period, newest first; a double click opens the line's order in the
// purchase order window. Only the upper grid is used.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_grid_to_grid.h"

#include <memory>

class QLineEdit;
class QPushButton;

namespace tarvo::stock {
class Tdm_est;
}

namespace tarvo::purchasing {

class TfrmConsHistCompProd : public TfrmTempGridToGrid {
    Q_OBJECT
public:
    explicit TfrmConsHistCompProd(db::Database &db, QWidget *parent = nullptr);
    ~TfrmConsHistCompProd() override;

    static QString Caption(); // ":: Consulta Sugestão de Compras por Produto ::"

    db::Dataset &linhas() { return linhas_; }
    void escolheProduto(int codigo, const QString &descricao);
    void actPesqProdExecute();
    bool actLocalizarExecute() override;
    QWidget *dbGridMainSupDblClick();

    QLineEdit *edtProduto = nullptr;
    QPushButton *btnPesqProd = nullptr;
    QPushButton *btnCancProd = nullptr;

private:
    db::Database &db_;
    db::Dataset linhas_;
    int produto_ = 0;
    std::unique_ptr<stock::Tdm_est> estoque_;
};

} // namespace tarvo::purchasing
