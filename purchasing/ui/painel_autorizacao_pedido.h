#pragma once

// Approval and reopening of the order under the cursor of the purchase order window's list:
// the list's popup entries ("Autorizar pedido de compra", "Reabrir pedido de compra", each
// under its right), and the small panel over the list that asks the authoriser's password and,
// for reopening, the reason. The writes are purchasing/aprovacao_pedido_compra.h.

#include "purchasing/aprovacao_pedido_compra.h"

#include <QFrame>

#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::purchasing {

class PainelAutorizacaoPedido : public QFrame {
    Q_OBJECT
public:
    // `pedidos`: the window's order list; `recarrega` reloads it after a change.
    PainelAutorizacaoPedido(db::Database &db, db::Dataset &pedidos, QTableView *grade,
                            std::function<void()> recarrega);

    QMenu *popupAutorizaPedido = nullptr;
    QAction *AutorizarPedido = nullptr;
    QAction *ReabrirPedido = nullptr;
    QLabel *lblNomeAutorizador = nullptr;
    QLineEdit *edtSenha = nullptr;
    QLineEdit *edtMotivo = nullptr;
    QPushButton *btnConfirmar = nullptr;
    QPushButton *btnCancelar = nullptr;

    // Enables the entries for the current order and the user's rights.
    void popupAutorizaPedidoPopup();
    void AutorizarPedidoClick();
    void ReabrirPedidoClick();
    void btnConfirmarClick();
    void btnCancelarClick();

private:
    void IniciaAutorizacao();
    bool ValidaDadosAutorizacao();
    bool temDireito(int item) const;
    void limpa();

    db::Database &db_;
    db::Dataset &pedidos_;
    std::function<void()> recarrega_;
    AutorizadorUsuario aut_;
    int pedido_ = 0;
    QString situacao_;
    QLabel *lblMotivo_ = nullptr;
};

} // namespace tarvo::purchasing
