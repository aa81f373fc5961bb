#pragma once

// The approved-order lookup (":: Consulta de Pedidos Aprovados ::"): the orders found for the
// receipt's supplier, each with its tick, and the lines of the order under the cursor. The
// clerk ticks the orders to link and closes with "&Concluir Pesquisa"; closing any other way
// concludes nothing. The ticks stay on the caller's list.

#include "receipt/vinculo_pedido_compra.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableView;

namespace tarvo::receipt {

class TF_ctrlcompra : public QDialog {
    Q_OBJECT
public:
    // Works on `lista` (not owned), which must outlive the window.
    explicit TF_ctrlcompra(ListaPedidosCompra &lista, QWidget *parent = nullptr);
    ~TF_ctrlcompra() override;

    static QString Caption(); // ":: Consulta de Pedidos Aprovados ::"

    // Shows LabelxPed: ticked orders came from the document's xPed.
    void MostraPedidosDoXml(bool mostra);
    // Whether the window was closed through "&Concluir Pesquisa".
    bool Concluida() const { return concluida_; }

    QTableView *dbgPedidos = nullptr;
    QTableView *dbgItens = nullptr;
    QLabel *LabelxPed = nullptr;
    QPushButton *btnConcluir = nullptr;

private:
    class ModeloPedidos;
    class ModeloItens;
    void mostraItensDoPedido(int linha);

    ListaPedidosCompra &lista_;
    ModeloPedidos *pedidos_ = nullptr;
    ModeloItens *itens_ = nullptr;
    bool concluida_ = false;
};

// Shows the lookup modally at 50, 100 of `parent` and tells whether it was concluded, so that
// the caller sets PedidoCompraConcluido to "Sim" and links the ticked orders.
bool ConsultaPedidosAprovados(ListaPedidosCompra &lista, QWidget *parent,
                              bool pedidosDoXml = false);

} // namespace tarvo::receipt
