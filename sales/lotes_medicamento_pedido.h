#pragma once

// Medicine batches of an order item (PV_PED_ITEM_LOTE_MED): an item whose product has a
// maximum consumer price percentage (PERC_PMC) names the batches it is taken from. The window
// keeps them in tbLoteMed, whose data module checks each batch before it is posted; these are
// the item and order rules around it.

#include "sales/item_pedido.h"

#include <QList>
#include <QString>

#include <functional>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

// VR_PMC of a batch: VR_UNIT × (1 + PERC_PMC / 100), 2 decimals.
double CalculaPMCLote(double vrUnit, double percPmc);

// "Novo": the refusal (kind "I") for an item without PMC or without a unit price; empty when a
// batch may be added.
QString VerificaNovoLote(const ItemPedido &item);

// The fields a new batch starts with.
struct NovoLoteMedicamento {
    int COD_EMP = 0;
    int COD_PED = 0;
    int ITEM = 0;
    int COD_PROD = 0;
    int SEQ = 0;
    double VR_PMC = 0;
};
// The item's next batch (`lotesGravados` are posted already) for the current company.
NovoLoteMedicamento NovoLoteItem(const ItemPedido &item, int order, int lotesGravados);

// ValidaLotesItem: true for a cancelled item, an item without PMC, or one with batches;
// otherwise shows "Informe ao menos um lote!" (kind "I") and answers false.
bool ValidaLotesItem(const ItemPedido &item, int lotes);

// ValidaLotesPedido: the first item that is not cancelled, has PMC and no batch (`lotes` of its
// ITEM) makes it show its message (kind "I") and answer false.
bool ValidaLotesPedido(const QList<ItemPedido> &itens, const std::function<int(int item)> &lotes);

// The stored batches of an order item leave PV_PED_ITEM_LOTE_MED, inside the caller's
// transaction: the order save runs it for a cancelled item, so that closing the order without
// saving keeps them. Errors reach the caller.
void ExcluiLotesItem(db::Database &db, int company, int order, int item);

} // namespace tarvo::sales
