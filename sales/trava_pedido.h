#pragma once

// The one lock of a sales order (PV_PEDIDO.STATUS_PED): 'B' while an entry window holds it,
// 'H' while the billing centre does, 'D' released, 'C' a mark written elsewhere that no lock
// write ever overwrites. Every write is one conditional UPDATE by company and order, so two
// workstations can never both take an order. The holder (user, workstation, server time) is
// recorded with 'B' so that refusals and the manual release can name it.

#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

// Who takes or holds an order. Unset values are the logged-in user and this workstation.
struct DonoTrava {
    int codUsuario = 0;
    QString usuario;
    QString estacao;
    static DonoTrava atual();
};

// Who holds an order, as read.
struct TravaPedido {
    QString status; // STATUS_PED, trimmed
    QString usuario;
    QString estacao;
    QString desde; // "dd/MM/yyyy HH:mm"
};

// The order's lock in the company; nothing when the company has no such order.
std::optional<TravaPedido> LeTravaPedido(db::Database &db, int company, int order);

// "Pedido N está aberto por ... na estação ... desde ..." or the billing centre's text; empty
// when the order may be opened.
QString MensagemPedidoTravado(const TravaPedido &trava, int order);

// Takes 'B' for the holder when the order is not 'B', 'H' or 'C'; true when taken.
bool TravaPedidoEntrada(db::Database &db, int company, int order,
                        const DonoTrava &dono = DonoTrava::atual());
// Releases the holder's own 'B'; true when released.
bool DestravaPedidoEntrada(db::Database &db, int company, int order,
                           const DonoTrava &dono = DonoTrava::atual());

// 'Desbloquear': releases any 'B' (the stale-lock tool), never 'C' or 'H'. Returns the lock as
// it was (the holder to show), or nothing when the company has no such order. Throws
// tarvo::Error "Usuário sem permissão para desbloquear pedido de venda." when `user` lacks the
// order list's release right (Vendas, product 1, menu 2, item 14), whatever the window shows.
std::optional<TravaPedido> DesbloqueiaPedido(db::Database &db, int company, int user, int order);

// An administrator clears a lock left by a workstation that stopped, an entry window's 'B' or a
// billing centre's 'H' (the order goes back to 'D'). Throws tarvo::Error when `user` is not an
// administrator of the company; false when the order was not held.
bool LiberaTravaPedido(db::Database &db, int company, int user, int order);

// For a write that runs in one transaction instead of an entry window (reopening, cancellation,
// draft execution): holds the order's row until the caller's transaction ends, provided no one
// else holds it ('H', or 'B' of another holder; the holder's own 'B' passes). Needs an open
// transaction. False, changing nothing, when it is held or missing.
bool SeguraPedidoNaTransacao(db::Database &db, int company, int order,
                             const DonoTrava &dono = DonoTrava::atual());

// The check before an order is opened: true when the order is in use ('B' or 'H') and must not
// be opened, after showing "Pedido de Venda já está sendo utilizado por outro usuário." or the
// billing centre's message (kind "E"). Reads the order by company and number.
bool BloqueiaConcorrenciaDePedido(db::Database &db, int company, int order);

// That message (kind "E") for a lock read; empty when the order is not in use.
QString MensagemPedidoEmUso(const TravaPedido &trava);

} // namespace tarvo::sales
