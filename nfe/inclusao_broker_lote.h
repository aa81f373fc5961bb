#pragma once

// The broker desk's batch: every validated document becomes a sales order through the
// integration routines (sales/integradores_pedido.h), each order in a transaction of its own,
// begun before its number is drawn and committed after its header. The first failure rolls that
// order back and stops the run; the orders committed before it stay.

#include "nfe/leitura_broker.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace tarvo::db {
class Database;
}

namespace tarvo::nfe {

// Origin code of the broker's orders in the integration routines.
inline constexpr int kOrigemBroker = 3;
// The broker desk's right: "Vendas", menu 13, item 1 (insert).
inline constexpr int kMenuOperacaoBroker = 13;
inline constexpr int kItemOperacaoBroker = 1;

struct ResultadoLoteBroker {
    bool concluido = false;
    // The page's label: "Pedidos incluídos com sucesso!" or "Não foi possível inserir o Pedido
    // de Venda.".
    QString rotulo;
    // Lines of the error memo when a routine refused an order; empty otherwise.
    QStringList memo;
    // An error box's text when a step raised one; empty otherwise.
    QString erro;
    // Numbers of the committed orders, in the run's order.
    QList<int> pedidos;
};

// Runs the batch over the header rows (in their order) and their items (by COD_PED). The
// session's user must hold the broker desk's insert right in every company of the headers;
// without it no order is written and `erro` holds the rights message.
// `aposPedido` is told each committed order's position (from 1), for the progress bar.
ResultadoLoteBroker IncluiPedidosBrokerLote(db::Database &db, const QList<PedidoBroker> &pedidos,
                                            const QList<ItemPedidoBroker> &itens,
                                            const std::function<void(int)> &aposPedido = {});

} // namespace tarvo::nfe
