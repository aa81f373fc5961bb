#pragma once

// The returnable containers of an order's items: the window's list of the product items that
// brought a container, and what saving or deleting a product item does to the container items.
// The rules only decide; the order window carries out the steps through its own item save.

#include "sales/item_pedido.h"

#include <QList>
#include <QString>

#include <functional>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

// COD_PROD_VASILHAME of the company's product (0 when none).
int RetornaProdutoVasilhame(db::Database &db, int company, int product);

// One product item that brought a container.
struct VasilhameVinculado {
    int vasilhame = 0;
    int produto = 0;
    double quantidade = 0;
    QString lista;
};

// A step the window carries out on the order's items, in order.
struct PassoVasilhame {
    enum class Tipo {
        IncluiItem,       // key a new container item: vasilhame, quantidade, lista
        AlteraQuantidade, // the container item of `vasilhame`: QTD += quantidade
        ExcluiItem,       // delete the container item of `vasilhame` (after confirmation)
        AlteraVinculo,    // the product item of `produto`: COD_PROD_VASILHAME := vasilhame
    };
    Tipo tipo;
    int vasilhame = 0;
    int produto = 0;
    double quantidade = 0;
    QString lista;
};

class ListaVasilhames {
public:
    const QList<VasilhameVinculado> &Entradas() const { return entradas_; }
    // Rebuilt from the stored items of a reopened order.
    void CarregaVasilhamesPedido(const QList<ItemPedido> &itens, db::Database &db, int company);
    // After a product item with a container unit was saved; `itens` are the order's items
    // after the save; `pergunta` asks the divergent-container question.
    QList<PassoVasilhame>
    AtualizaVasilhameItem(db::Database &db, int company, const QList<ItemPedido> &itens,
                          const ItemPedido &salvo, const QString &lista,
                          const std::function<bool(const QString &)> &pergunta);
    // After a product item was deleted; `itens` no longer hold it.
    QList<PassoVasilhame> AtualizaVasilhamesExclusao(const QList<ItemPedido> &itens, int produto);

private:
    void reduz(int vasilhame, qsizetype indice, const QString &lista,
               const QList<ItemPedido> &itens, QList<PassoVasilhame> &passos);
    void aumenta(int vasilhame, qsizetype indice, const QString &lista, const ItemPedido &salvo,
                 QList<PassoVasilhame> &passos);

    QList<VasilhameVinculado> entradas_;
};

} // namespace tarvo::sales
