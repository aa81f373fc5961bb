#pragma once

// The rules of a partial inventory's item list and of its product picker: the products of the
// branch's stock a search offers (those already listed, and those listed in another open
// partial inventory of the company, marked), the counting status of the listed items, and the
// list written back into the count's items.

#include "stock/counting_transaction.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::stock {

struct TRyInventProduct {
    int ITEM = 0;
    int COD_PROD = 0;
    QString DESCRICAO;
    QString UNID;
    QString EAN;
    QString UNID_FATOR;
    double FATOR = 0;
    QString UNID_PE;
    double FATOR_PE = 0;
};
using TRyInventProductList = QList<TRyInventProduct>;

// A row of the picker.
struct ProdutoParaInventario {
    bool selected = false;
    TRyInventProduct product; // ITEM unset
    bool included = false;        // INCLUIDO
    bool otherInventory = false;  // OUTRO_INVENTARIO
    bool tickable() const { return !included && !otherInventory; }
};

struct PesquisaItensInventario {
    enum class Modo { Codigo, Descricao, CodigoEan };
    int company = 0;
    int branch = 0;
    int number = 0; // the count's COD_LANC
    QList<int> listed; // the products already in the list
    bool allRecords = false;
    Modo mode = Modo::Descricao;
    bool similar = true;
    QString text;
    // The check combos' texts ("000-TODAS", "12-BEBIDAS, 15-FRIOS").
    QString groups;
    QString classes;
    QString suppliers;
    QString makers;
    // The ticked goods-type keys ("00", "04"); "TT" (all types) adds no condition.
    QStringList goodsTypes;
    bool zeroStock = false;
};

// A row of the item list.
struct ItemDaListaInventario {
    bool selected = false;
    ItemContagem item;
    int status = 0; // 1 in counting, 2 concluded, else not counted
};

class TRyItensInventario {
public:
    // One statement, every value bound; ordered by description.
    static QList<ProdutoParaInventario> PesquisaProdutos(db::Database &db,
                                                         const PesquisaItensInventario &search);

    // The ticked tickable rows (a row of code 0 with neither description nor unit left out),
    // numbered from `firstItem` in row order.
    static TRyInventProductList ProdutosEscolhidos(const QList<ProdutoParaInventario> &rows,
                                                   int firstItem);

    // The count's items with their counting status: STATUS for a simple ('S') inventory,
    // STATUS_CICLO for a detailed ('D') one; 0 for a product the count does not know yet.
    static QList<ItemDaListaInventario> CarregaItens(db::Database &db, int company, int number,
                                                     const QString &mode,
                                                     const QList<ItemContagem> &items);

    static int ProximoItem(const QList<ItemDaListaInventario> &rows);
    static QList<int> ListaCodigosProdutos(const QList<ItemDaListaInventario> &rows);

    // The list as the count's items, each costed by CustoProduto for the entry date; built
    // whole before the items are replaced. What the count kept of an item (its previous fiscal
    // stock, a confirmed zero) stays with the same product.
    static void GravaItens(db::Database &db, int company, int branch, const QDate &entryDate,
                           const QList<ItemDaListaInventario> &rows, QList<ItemContagem> &items);
};

} // namespace tarvo::stock
