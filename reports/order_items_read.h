#pragma once

// The items of a set of orders with their products, read by keyed lists in a few statements
// whatever the number of orders: a database never analysed plans a join of the orders with
// their items as a read of the company's items per order.

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <vector>

namespace tarvo::db {
class Database;
}

namespace tarvo::reports {

struct ItemLido {
    int pedido = 0;
    int item = 0;
    QString codProd; // as the item keeps it
    QVariant codigo; // the product's code it holds, null for none
    QVariant qtd;
    QVariant fatorQtd;
    QVariant vrUnit;
    double vrTotal = 0;
    double vrCusto = 0; // the unit cost the item took
};

struct ProdutoLido {
    QString descricao;
    double pesoLiq = 0;
    double pesoBruto = 0;
    int fabricante = 0;
    int classe = 0;
    QString unid;
    QString codigoExibicao; // FN_CODIGO_PRODUTO
    int fornecedor = 0;     // COD_FORN
};

struct ItensLidos {
    std::vector<ItemLido> itens; // by order and item
    QHash<int, ProdutoLido> produtos;
};

// The items of `pedidos` of the company (cancelled ones, CANCELADO 'S', only when asked) and
// the products they name.
ItensLidos LeItensDosPedidos(db::Database &db, int empresa, const QList<int> &pedidos,
                             bool comCancelados);

} // namespace tarvo::reports
