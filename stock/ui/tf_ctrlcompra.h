#pragma once

// The approved-order lookup (":: Consulta de Pedidos Aprovados ::"): the orders the caller
// found, each with its tick, the details of the order under the cursor and its lines. The
// clerk ticks the orders to link and closes with "&Concluir Pesquisa"; closing any other way
// concludes nothing. The ticks stay on the caller's list. Apart from the buyers' names, read
// when the window is made, it reads nothing itself.

#include "receipt/vinculo_pedido_compra.h"

#include <QDialog>
#include <QHash>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace tarvo::db {
class Database;
}

namespace tarvo::stock {

class TF_ctrlcompra : public QDialog {
    Q_OBJECT
public:
    // Works on `lista` (not owned), which must outlive the window.
    TF_ctrlcompra(db::Database &db, receipt::ListaPedidosCompra &lista, QWidget *parent = nullptr);
    ~TF_ctrlcompra() override;

    static QString Caption(); // ":: Consulta de Pedidos Aprovados ::"
    // The order grid's columns; the tick is the last, under an empty title.
    enum ColunaPedido { Pedido, Data, PrevEntrega, Valor, Autorizador, Seleciona };

    // Shows LabelxPed: ticked orders came from the document's xPed.
    void MostraPedidosDoXml(bool mostra);
    // Whether the window was closed through "&Concluir Pesquisa".
    bool Concluida() const { return concluida_; }

    QLabel *lblTitulo = nullptr;
    QTableView *dbgPedidos = nullptr;
    QLineEdit *dbePedido = nullptr, *dbeData = nullptr, *dbeComprador = nullptr,
              *dbeCodForn = nullptr, *dbeFornecedor = nullptr, *dbeValor = nullptr,
              *dbeObs = nullptr, *dbeVendedor = nullptr, *dbePrevEntrega = nullptr,
              *dbeSituacao = nullptr, *dbeAutorizador = nullptr, *dbeDtHoraAut = nullptr;
    QGroupBox *grpItens = nullptr;
    QTableView *dbgItens = nullptr;
    QLabel *LabelxPed = nullptr;
    QPushButton *btnConcluir = nullptr;

private:
    class ModeloPedidos;
    class ModeloItens;
    QWidget *montaDetalhes();
    void mostraPedido(int linha);

    receipt::ListaPedidosCompra &lista_;
    QHash<int, QString> compradores_; // tb_comprador, by code
    ModeloPedidos *pedidos_ = nullptr;
    ModeloItens *itens_ = nullptr;
    bool concluida_ = false;
};

// Shows the lookup modally at 50, 100 of `parent` and tells whether it was concluded, so that
// the caller links the ticked orders.
bool ConsultaPedidosAprovados(db::Database &db, receipt::ListaPedidosCompra &lista,
                              QWidget *parent, bool pedidosDoXml = false);

} // namespace tarvo::stock
