#pragma once

// Audit rows of an order's passage through delivery batches and of its finalisation, written
// through SP_ERP_INSERE_PV_PEDIDO_AUDITORIA with the next ID_ALT inside the caller's
// transaction. The batch columns (COD_LOTE_ATUAL ... SEQ_ENTREGA) travel from row to row, so
// the latest row of an order always tells where it is.

#include "sales/pedido_auditoria.h"

#include <QChar>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

// Records that the order (current company) entered ('E') or left ('S') the batch; any other
// kind writes nothing. The first entry of an order never audited is built from the order
// itself (previous movement type empty, cancelled items not counted, user and date of its last
// change or creation). A batch or sequence below 1 is written as null. A failure is undone
// alone and never raised: its message (the error icon's) is returned for the caller to show
// once its transaction has closed, and its flow goes on. Empty when written.
QString GravaAuditoriaPedidoLote(db::Database &db, int order, int batch, int sequence,
                                 const QString &usuario, QChar tipo, const QString &janela);

// The same row for a move that must stand or fall with it: any failure raises, and the
// caller's transaction rolls the move back.
void GravaAuditoriaPedidoLoteNaTransacao(db::Database &db, int order, int batch, int sequence,
                                         const QString &usuario, QChar tipo, const QString &janela);

// Records the finalisation of the order described by `pedido` (its item count as the caller
// counts its records) by the current user, carrying the batch columns of the order's latest
// audit row. False with the message in `texto` on a failure.
bool GravaAuditoriaFinalizacaoPedido(db::Database &db, const EntradaAuditoriaPedido &pedido,
                                     QString &texto);

// The order save's row of the order (action "FINALIZADO" or "SALVO"): the batch columns follow
// the header's batch `loteAtual` (0: none) against the order's latest row: copied while it stays
// in the same batch, an entry (and the exit from the former batch) when it changed. Raises on
// failure, inside the caller's transaction.
void GravaAuditoriaGravacaoPedido(db::Database &db, const EntradaAuditoriaPedido &pedido,
                                  const QVariant &tipoMovtoAnterior, const QString &acao,
                                  int loteAtual, const QVariant &sequencia);

} // namespace tarvo::sales
