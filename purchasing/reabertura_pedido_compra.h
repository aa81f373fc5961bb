#pragma once

// Reopening approved purchase orders under an authoriser's password: the search of the
// approved orders of a buyer and period, the checks of the reason and the password, and the
// reopening of the chosen orders in one transaction. Each order is reopened only while it is
// still approved (the guarded ReabrePedido), so an order that another workstation reopened,
// cancelled or changed meanwhile is written once and reported.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::purchasing {

struct PedidoParaReabertura {
    int pedido = 0;
    QDateTime data;
    QDateTime prevEntrega;
    QString fornecedor; // trade name
    double total = 0;
    QString obs;
};

// The company's approved ('P') orders of the buyer dated from the initial date at 00:00:00 to
// the end of the final date (before the next day's start, its last minute included); of one
// supplier when `fornecedor` is above 0. In order number order.
QList<PedidoParaReabertura> PedidosAprovadosParaReabertura(db::Database &db, int empresa,
                                                           int comprador, int fornecedor,
                                                           const QDate &inicio, const QDate &fim);

// The check that stopped a reopening and the control to focus.
enum class CampoReabertura { Nenhum, Pesquisar, Motivo, Senha };
struct RecusaReabertura {
    QString mensagem; // empty: accepted
    CampoReabertura campo = CampoReabertura::Nenhum;
    explicit operator bool() const { return !mensagem.isEmpty(); }
};

// The checks before any write, in the window's order: orders chosen, reason given with 20 to
// 60 characters after trimming, password given and that of the user's own authoriser row.
// Throws Error "Erro ao pesquisar senha do autorizador! Msg.Original: …" when the row cannot
// be read.
RecusaReabertura ValidaReabertura(db::Database &db, int empresa, int usuario,
                                  const QList<int> &pedidos, const QString &motivo,
                                  const QString &senha);

// Reopens the orders (each once, duplicates dropped) in one transaction, with the trimmed
// reason, the authoriser's name and the server's time. Returns the orders left as they were
// because they were no longer approved, in list order. A database failure reopens none and
// throws Error "Erro ao reabrir pedido de número N. Msg.Original: …".
QList<int> ReabrePedidosAprovados(db::Database &db, int empresa, int usuario,
                                  const QList<int> &pedidos, const QString &motivo);

// "Pedido(s) … não reaberto(s), pois não estão mais aprovados: 3, 7."
QString MsgPedidosNaoReabertos(const QList<int> &pedidos);

} // namespace tarvo::purchasing
