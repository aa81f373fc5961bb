#pragma once

// Lots with validity for order items: the links between an order's items and the lots
// (PV_PED_ITEM_LOTVAL) and the lots' balances (CE_LOTEVALIDADE) change only through the lot
// routines (stock/lot_routines.h), except the one DELETE of an order's automatic links.
//
// Every routine joins the caller's transaction; any failure raises, so the order save rolls
// back whole. A shortfall no lot covers goes to the product's negative lot in the branch
// (SLD_INICIAL of 0 or below), created on first need.

#include "framework/core/errors.h"

#include <QDate>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
struct RowSet;
} // namespace tarvo::db

namespace tarvo::stock {

// The product's lots of the branch in the order the distribution takes them (the earliest
// validity first); their count. `lots` receives the rows when given.
int ConsultaLotesValidade(db::Database &db, int company, int branch, int product,
                          db::RowSet *lots = nullptr);

// One link of an order item to a lot; kind 'A' automatic, 'M' chosen by the user.
void InsereItemPedidoLoteValidade(db::Database &db, int company, int product, int order, int item,
                                  int lotId, double quantity, const QString &kind);

// Takes the quantity out of the lot.
void AtualizaSaldoLoteValidade(db::Database &db, int company, int branch, int product, int lotId,
                               double quantity);

// Spreads the item's quantity over the product's lots of the branch, in order (valid lots
// before expired ones), linking each part with a running link number; what no lot covers goes
// to the negative lot. Each part is taken from its lot before it is linked, conditionally, so
// two workstations distributing over one lot at once never take more than it holds. A
// remainder below a thousandth is nothing.
void DistribuiItemPedidoLotesValidade(db::Database &db, int company, int branch, int product,
                                      int order, int orderItem, double quantity);

// One item of an order whose quantity is spread over the product's lots.
struct ItemLotesValidade {
    int product = 0;
    int orderItem = 0;
    double quantity = 0;
};

// A failure while spreading one item of DistribuiItensPedidoLotesValidade: the item's index
// in the list, and the failure's own text.
class FalhaLotesValidadeItem : public Error {
public:
    FalhaLotesValidadeItem(qsizetype index, const QString &message) : Error(message), index_(index)
    {
    }
    qsizetype index() const { return index_; }

private:
    qsizetype index_;
};

// DistribuiItemPedidoLotesValidade for every item of an order, in their order, with the same
// takes, links and negative lots as one call per item; the products' lots, the order's link
// number and the negative lots are read once for all the items, and the new negative lots'
// ids are reserved in one block. Throws FalhaLotesValidadeItem.
void DistribuiItensPedidoLotesValidade(db::Database &db, int company, int branch, int order,
                                       const QList<ItemLotesValidade> &items);

// The order's links (all kinds); `links` receives the rows when given.
int ContaLotesValidadePedido(db::Database &db, int company, int order, db::RowSet *links = nullptr);

// Gives every linked quantity of the order back to its lot (negative links to the negative lot).
void EstornaLotesValidadePedido(db::Database &db, int company, int order);

// Deletes the order's automatic links.
void ExcluiLotesValidadeAutomaticosPedido(db::Database &db, int company, int order);

// Books a quantity no lot covers on the product's negative lot of the branch (created when
// there is none), negated, and links it to the order.
void LancaLoteValidadeNegativo(db::Database &db, int company, int branch, int product, int order,
                               int item, double quantity);

// The id of the product's negative lot of the company and branch, or 0 when there is none.
int ExisteLoteValidadeNegativo(db::Database &db, int company, int branch, int product);

void VinculaItemPedidoLoteNegativo(db::Database &db, int company, int product, int order, int item,
                                   int lotId, double quantity, const QString &kind);
void AtualizaLoteValidadeNegativo(db::Database &db, int company, int branch, int product, int lotId,
                                  double quantity);
void InsereLoteValidadeNegativo(db::Database &db, int company, int branch, int lotId, int lotNumber,
                                int product, double quantity);

// Links of the order, product and link number; deletes them.
int ContaVinculosItemLoteValidade(db::Database &db, int company, int order, int product, int item);
void ExcluiVinculosItemLoteValidade(db::Database &db, int company, int order, int product,
                                    int item);

// The next free link number of the order (1 for an order without links).
int ProximoItemLoteValidadePedido(db::Database &db, int company, int order);

// A negative lot's number: the date written ddmmyyyy read as an integer (5 Jan 2026: 5012026).
int numeroLoteNegativo(const QDate &date);

} // namespace tarvo::stock
