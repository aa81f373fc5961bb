#pragma once

// The rules of inventory runs fed by the separate counting application (TRyConferenciaInventario):
// the counting parameters, the summary and status of a count, the item status rows, the advance
// of a detailed inventory's counting cycle, the other open total inventory of a branch, the
// average-cost closings a count needs and the unit cost of a counted product.
//
// What the counting routines (inventory_count_routines.h) call not counted, in counting and
// counted, for the count's current cycle (a detailed inventory's CICLO_CONTAGEM_APP_CONF, cycle
// 1 for any other count):
// - counted: the item has the cycle's count row (CE_TRANSACAO_AVULSA_ITEM_CONTAGEM, ORDEM = the
//   cycle), or it was settled in an earlier cycle (STATUS 2, below);
// - in counting: no such row yet, but readings of the cycle (…_CONTAGEM_USUARIO) exist;
// - not counted: neither; a product of a total inventory that is not an item yet counts so too.
// STATUS 2: in a detailed inventory past cycle 1, the item's previous-cycle count equals the
// branch stock, so the item is settled and is not counted again. STATUS_CICLO: 0 without the
// cycle's count, 1 counted with divergence from the branch stock, 2 counted without.
// STATUS_AVANCO 2: the cycle's count is taken as the item's quantity on advance: it agrees
// with the stock, or it repeats the previous cycle's count, or the cycle is the last.

#include "framework/db/row_set.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::stock {

// The identity of the inventory on screen.
struct TRyInventId {
    bool valid = false;
    QString mode; // MODO_OPER_INVENTARIO_APP_CONF
    int company = 0;
    int branch = 0;
    int number = 0; // 0 while unsaved
    QString inventoryType; // TIPO_CONTAGEM_COLETOR
    int cycle = 0;
    bool closed = false;
    QDateTime entryDate;
};

struct TRyInventStatus {
    QString statusText;
    QString mode;
    int situation = 0; // 0 not started, 1 in progress, 2 concluded
    QColor colour;     // invalid: the window-text colour
    int totalItems = 0;
    int itemsNotCounted = 0;
    int itemsInCounting = 0;
    int itemsCounted = 0;
    int cycle = 0;
    double percentCounted = 0;
    double percentInCounting = 0;
    int maximumCycles = 3;
};

class TRyConferenciaInventario {
public:
    static bool UsaAplicativoConferencia(db::Database &db);
    static QString ModoOperacao(db::Database &db);
    static QString DescricaoModoOperacao(const QString &mode);
    // CUSTO_PROD_TRN_AVULSA_CONTAGEM; a value outside 0..1 gives 0.
    static int TipoCustoContagem(db::Database &db);

    // `products`: the products of the window's item rows, for an unsaved inventory.
    static TRyInventStatus ObtemResumo(db::Database &db, const TRyInventId &id,
                                       const QList<int> &products);
    static TRyInventStatus ObtemStatus(db::Database &db, const TRyInventId &id,
                                       const QList<int> &products);
    static int ContaItensInventario(db::Database &db, const TRyInventId &id,
                                    const QList<int> &products);
    // The item status rows of the id's cycle (see the header comment), ordered by description.
    static db::RowSet AbreItensInventario(db::Database &db, const TRyInventId &id);

    // Advances the id's cycle, or closes the counting at cycle 3, for `user`. False with the
    // reason in `error` (and nothing written) when the cycle is past the last, when another
    // workstation moved the count since the id was read, or on any failure.
    static bool AvancaCicloContagem(db::Database &db, const TRyInventId &id, int user,
                                    QString &error);

    // Another open total inventory of the id's branch, or -1.
    static int InventarioTotalAtivo(db::Database &db, const TRyInventId &id);

    // True when the average-cost closings of the date's month and of the month before exist
    // for the branch (always, with an empty text, unless the cost parameter is 1). Months are
    // matched with their year.
    static bool VerificaFechamentoCustoMedio(db::Database &db, int company, int branch,
                                             QString &text, const QDate &date);
    // The unit cost of a count item. With the average cost, a failed processing throws Error
    // with its reason: a cost of 0 in its place would be stored as a real cost.
    static double CustoProduto(db::Database &db, int company, int branch, const QDate &date,
                               int product);
};

} // namespace tarvo::stock
