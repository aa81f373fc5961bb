#pragma once

// The order batch a new load is composed from. The batch-closing window hands its vehicle,
// itinerary and orders over before it opens the composition; the composition takes them for
// its next new load and adds the orders at its first inclusion. Main thread only.

#include "framework/db/row_set.h"
#include "logistics/composicao_romaneio.h"
#include "logistics/inclusao_item_romaneio.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

// One order of the batch, as the batch query holds it (PV_PEDIDO).
struct PedidoLoteComposicao {
    int codPed = 0;
    int codDiv = 0;
    QString serie;
    int nf = 0; // 0 when not invoiced
    int codFilNf = 0;
};

struct LoteComposicao {
    QVariant codVei; // the batch's vehicle, null when none
    QVariant itnCod; // the batch's itinerary, null when none
    QList<PedidoLoteComposicao> pedidos;
};

// The batch from the batch-closing window's rows: `lote` its header row (COD_VEI, ITNCOD),
// `pedidos` its orders from the first (COD_PED, COD_DIV, SERIE, NF, COD_FIL_NF).
LoteComposicao LoteDasLinhas(const db::RowSet &lote, const db::RowSet &pedidos);

// The batch window hands its batch over (replacing one handed before).
void EntregaLoteComposicao(const LoteComposicao &lote);
// The batch handed over and not yet composed, if any.
std::optional<LoteComposicao> LoteParaComposicao();
// The batch was closed, or its orders are on a load.
void EsqueceLoteComposicao();

// A new load's header from the batch: its vehicle with the vehicle's default driver
// (COD_MOTPDR of the company's vehicle) and its itinerary. Nulls are left as they are.
void PreencheCabecalhoDoLote(db::Database &db, int company, const LoteComposicao &lote,
                             Romaneio &r);

// The load document of one batch order: an invoiced order travels as its invoice ("NF", the
// invoice's number, branch and the order's series), else as the order ("PD", series "0").
ItemRecRomaneio ItemDoPedidoLote(int company, int romId, const PedidoLoteComposicao &pedido);

// Adds every order of the batch to the load, in the batch's order, each with the load's next
// sequence. Gives the refusals (a document already on the load), in order; the others are
// written.
QStringList IncluiPedidosLote(db::Database &db, int company, int romId,
                              const QList<PedidoLoteComposicao> &pedidos);

} // namespace tarvo::logistics
