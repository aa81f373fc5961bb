#pragma once

// The electronic authorisation of purchase orders TfrmAutPed_Compra: a buyer's open orders in
// the upper list, those moved below (each held against the authoriser's limit) approved at once
// with the authoriser's password. The approval is AprovaPedidos of
// purchasing/aprovacao_pedido_compra.h: orders no longer open or within the limit are named.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_grid_to_grid.h"
#include "purchasing/aprovacao_pedido_compra.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvo::purchasing {

class TfrmAutPed_Compra : public TfrmTempGridToGrid {
    Q_OBJECT
public:
    explicit TfrmAutPed_Compra(db::Database &db, QWidget *parent = nullptr);
    ~TfrmAutPed_Compra() override;

    static QString Caption(); // ":: Autorização Eletrônica de Pedidos de Compras ::"

    db::Dataset &disponiveis() { return disponiveis_; }
    db::Dataset &paraAprovacao() { return aprovacao_; }
    const AutorizadorUsuario &autorizador() const { return aut_; }

    // The chosen supplier (0: any), as the supplier lookup leaves it.
    void escolheFornecedor(int codigo, const QString &fantasia);
    void btnPesqFornecClick();
    void btnCancProdClick();
    void actPesquisarExecute();
    void actAprovarExecute();

    QComboBox *cbbComprador = nullptr;
    QLineEdit *edtFornecedor = nullptr;
    QPushButton *btnPesqFornec = nullptr;
    QPushButton *btnCancProd = nullptr;
    QLabel *lblAutorizador = nullptr;
    QLineEdit *edtSenha = nullptr;
    QAction *actAprovar = nullptr;

protected:
    void MoveRegistros(Movimento movimento) override;

private:
    static void estrutura(db::Dataset &lista);
    static void copia(db::Dataset &de, db::Dataset &para);
    bool moveUmParaBaixo(); // false when the limit refused it

    db::Database &db_;
    db::Dataset disponiveis_;
    db::Dataset aprovacao_;
    AutorizadorUsuario aut_;
    int fornecedor_ = 0;
};

} // namespace tarvo::purchasing
