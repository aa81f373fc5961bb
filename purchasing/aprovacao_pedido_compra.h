#pragma once

// Status changes of a purchase order made by its authoriser and its buyer: approval ('A' to
// 'P'), reopening ('P' to 'A'), the bulk approval of a list and the cancellation. Each write
// names the status it expects in its WHERE and counts the rows it changed, so that an order
// another workstation cancelled, approved or reopened meanwhile is never overwritten; the
// approver's limit is checked by the same statement on the order's value as stored.

#include <QDateTime>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::purchasing {

// The user's own active authoriser row of the company (no credential).
struct AutorizadorUsuario {
    bool encontrado = false;
    int codigo = 0;
    QString nome;
    double alcada = 0; // ALCADA_APROV_PED; an empty limit counts as 0
};
AutorizadorUsuario AutorizadorDoUsuario(db::Database &db, int empresa, int usuario);

// Whether the typed password (trimmed) is that of the user's own active authoriser row of the
// company. Throws DbError when the row cannot be read.
bool ConfereSenhaAutorizador(db::Database &db, int empresa, int usuario, const QString &senha);

// Whether the limit covers the order's value (to the cent).
bool DentroDaAlcada(double valor, double alcada);
QString MsgExcedeAlcada(); // "Valor do pedido de compra excede a alçada de aprovação permitida."

// The reason refused ("" when accepted): 20 to 60 characters.
QString ValidaMotivoReabertura(const QString &motivo);

// Approves the order when it is still open and within the limit; false when it was not.
bool AutorizaPedido(db::Database &db, int empresa, int pedido, const AutorizadorUsuario &aut,
                    const QDateTime &agora);
// Reopens the order when it is still approved and within the limit; false when it was not.
bool ReabrePedido(db::Database &db, int empresa, int pedido, const AutorizadorUsuario &aut,
                  const QString &motivo, const QDateTime &agora);

// Approves the orders of the list in one transaction; those no longer open or within the limit
// are left as they are and returned, in list order. A database failure approves none.
QList<int> AprovaPedidos(db::Database &db, int empresa, const QList<int> &pedidos,
                         const AutorizadorUsuario &aut, const QDateTime &agora);
// "Pedido(s) ... não estava(m) mais em aberto ..." naming the orders left.
QString MsgPedidosNaoAprovados(const QList<int> &pedidos);

// Cancellation: the order's instalments of the company go and the order becomes 'C' with who,
// when and why, in one transaction; a failure rolls both back and throws Error with the step's
// message. Returns false, changing nothing, when the order is already cancelled.
bool CancelaPedido(db::Database &db, int empresa, int pedido, const QString &usuario,
                   const QDateTime &dataHora, const QString &motivo);

} // namespace tarvo::purchasing
