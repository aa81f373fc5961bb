#pragma once

// Returns of a delivered order: the customer kept part of a 'PD' document of a delivery load,
// and the order is rewritten to what was really delivered (items, commission, header totals,
// the 'PD' title and its instalments), with the returned goods back in stock and in their lots
// and the commercial allowance posted again. One transaction: all of it or nothing.

#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::sales {

// One line of the return grid: the order item and the quantity typed for it ("2,5").
struct ItemDevolucao {
    int item = 0;
    QString codProd;
    double qtdPedido = 0; // the item's quantity when the dialog was filled
    QString qtdDevolvida; // as typed; empty: nothing returned
    QString obsDevolucao;
};

// The order's totals around the return, for the order totals window.
struct TotaisDevolucao {
    double totalBruto = 0;     // sum of VR_TOTAL before
    double valorDevolucao = 0; // sum of VR_UNIT x returned quantity
    double subtotal = 0;       // sum of VR_TOTAL after
    double desconto = 0;       // sum of QTD x DESCONTO after
    double liquido = 0;        // subtotal - desconto
};

// The load's items of the order that the return grid lists, by product code.
QList<ItemDevolucao> PedidoPD(db::Database &db, int company, int romId, int order);

// The gross total of the order's items.
double TotalBrutoPedido(db::Database &db, int company, int order);

// Writes the return. `filialEvento` is the branch of the event window (where the goods come
// back to stock). Throws tarvo::Error with the user's text on a refused quantity or a failed
// step; then nothing is written.
TotaisDevolucao GravarDevolucaoPD(db::Database &db, int company, int order, int filialEvento,
                                  const QList<ItemDevolucao> &itens, const QString &usuario);

} // namespace tarvo::sales
