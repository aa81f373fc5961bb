#pragma once

// The purchase orders kept in step with a stock entry conferred against them
// (conferencia_compras_movimento.h): reading a saved movement's links back, reopening its
// orders for an alteration and restoring them on cancel, refusing an alteration or deletion
// once a remainder order has moved on, and, inside the save's or the deletion's transaction,
// clearing the movement's earlier links and writing the new ones with their remainder orders
// (recebimento_parcial.h, under the stock entry's options).

#include "receipt/entrada/conferencia_compras_movimento.h"

#include <QHash>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::receipt {

// The purchasing parameters the save reads (CC_PARAMETROS of the current company; "N" when
// none).
struct ParametrosPedidoRecebimento {
    QString OBG_PEDIDO_NO_RECEBTO = QStringLiteral("N");
    QString VALIDA_FINANC_PEDIDO_RECEBTO = QStringLiteral("N");
};
ParametrosPedidoRecebimento LeParametrosPedidoRecebimento(db::Database &db);

// A saved movement's links as the window holds them, and the statuses its orders had
// (cdsPedidosTemp). QTD_REC is the ordered quantity again (stored + remainder).
struct VinculoComprasLido {
    ConferenciaComprasMovimento conferencia;
    QHash<int, QString> situacaoPedidos; // by COD_PED
};
VinculoComprasLido CarregaVinculoCompras(db::Database &db, int empresa, int lanc);

// The orders the stored links of movement `lanc` name.
QList<PedidoVinculado> PedidosVinculadosMovimento(db::Database &db, int empresa, int lanc);

// Orders finalised by the movement become approved again while it is altered.
void ReabrePedidosVinculados(db::Database &db, int empresa,
                             const QList<PedidoVinculado> &pedidos);
// The cancel of an alteration: each order still approved gets back the status it was read with.
void RestauraSituacaoPedidos(db::Database &db, int empresa,
                             const QHash<int, QString> &situacaoPedidos);

// False when a remainder order generated from any linked order is neither open ("A") nor
// cancelled ("C").
bool VerificaPedidosParciais(db::Database &db, int empresa, const QList<PedidoVinculado> &pedidos);
QString TextoPedidoParcialAlteracao();
QString TextoPedidoParcialExclusao();

// The movement's earlier links undone, inside the caller's transaction: their orders "A",
// their lines of the linked products "ABE", the link rows deleted. Throws with the step's code.
void LimpaVinculoComprasMovimento(db::Database &db, int empresa, int lanc);
// The deletion's reversal: the same three steps; remainder orders stay.
void EstornaVinculoCompras(db::Database &db, int empresa, int lanc);

// GravaVinculoCompras: the links of the conferred movement `lanc`, inside the save's
// transaction. A refusal throws RecusaVinculoCompras; a failure tarvo::Error with the step's
// message.
void GravaVinculoCompras(db::Database &db, const ConferenciaComprasMovimento &conferencia,
                         const QList<ItemConferenciaCompras> &itens, int lanc);

// True when the first linked order's payment term is the movement's CPG.
bool ComparaCondicaoPagamento(db::Database &db, int empresa, int lanc,
                              const QList<PedidoVinculado> &pedidos);
QString TextoCondicaoPagamentoDifere(int pedido);

} // namespace tarvo::receipt
