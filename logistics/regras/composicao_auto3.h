#pragma once

// Composition III: fills an open delivery batch with the orders of its itinerary in the
// customers' delivery order, then lets the dispatcher reorder, take out and add orders. Only the
// order columns COD_LOTE, SEQ_ENTREGA, COD_LOTE_EXC and DT_ENTREGA and the order audit are
// written; the batch row is only locked. Every action is one transaction that first locks the
// batch row, and an order enters only while it is in no batch, so two desks composing at once
// never put one order into two batches.

#include "framework/db/row_set.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

struct AutorMovimentoLote;

// The place an order takes when its customer has none in the batch's itinerary; listed last.
inline constexpr int SemSequenciaCompoIII = 999;

// The window names written in the order audit.
QString JanelaCompoIII();              // "COMPOSIÇÃO AUTOMÁTICA III"
QString JanelaCompoIIIAdicionadoMao(); // "COMPOSIÇÃO AUTOMÁTICA III - ADICIONADO MANUALMENTE"

// The situation text of the order list: "ABERTO", "CANCELADO", "FINALIZADO", "EM PROCESSO",
// "EM SEPARAÇÃO", else "INDEFINIDO".
QString SituacaoPedidoCompoIII(const QString &situacao);

// The header of open batch `codLote` (current company) with its itinerary and vehicle: ITNDES,
// MODELO, CAPAC_KG, DATA, COD_EMP, COD_LOTE, ITN_COD, ULT_SEQ; empty when the batch is missing,
// closed or lacks either.
db::RowSet CabecalhoLoteCompoIII(db::Database &db, int codLote);

// Which orders of the itinerary are offered besides the batch's own.
struct FiltroCompoIII {
    int codDiv = 0;           // 0: every branch ("000-TODAS")
    bool porEntrega = true;   // the period filters DT_ENTREGA, else DATA
    QDate de;
    QDate ate;
};

// The order list of batch `codLote` (current company): every order already in the batch,
// whatever its date, branch or itinerary, and the orders in no batch whose customer has the
// batch's itinerary as primary, of the period and branch, not retail sales, not last taken out
// of this batch (COD_LOTE_EXC), in 'A', 'S' or 'P' (with TPARAMETROS.CONSIDERA_PED_FINALIZ_COMPOIII
// 'S': any but 'C' with a value above 0). By SEQ_ENTREGA, those without one last. Columns:
// COD_EMP, COD_DIV, COD_PED, SEQ_ENTREGA, DATA, DT_ENTREGA, SITUACAO, SIT_PEDIDO, COD_LOTE,
// COD_LOTE_EXC, COD_CLI, NOME_FANTASIA, CEP, ENDERECO, NUMERO, BAIRRO, CIDADE, UF, APELIDO,
// COD_VEND, VENDEDOR, HORARIO_ENTREGA_1..4, DADOS_ENTREGA, USU_DESBLOQ, DAT_DESBLOQ, MOT_BLOQ,
// USUARIO_EMPROCESSO, DT_STATUS_EMPROCESSO, SEQ_ENTREGA_CLI (the customer's place in the
// itinerary, primary before secondary; null when none).
db::RowSet ConsultaPedidosCompoIII(db::Database &db, int codLote, const FiltroCompoIII &filtro);

// Composes the batch: every listed order without a place gets its customer's (999 when none);
// every listed order in no batch enters it with its entry audit at that place. An order another
// desk placed meanwhile is left where it is. Returns the orders that entered. Throws Error when
// the batch is missing or closed; nothing is then written.
QList<int> ComposicaoAutomaticaIII(db::Database &db, int codLote, const FiltroCompoIII &filtro,
                                   const AutorMovimentoLote &autor);

// Gives the batch's orders the places 1..n in the order given (the list as shown); orders no
// longer in the batch are skipped. All or nothing.
void SequenciaCompoIII(db::Database &db, int codLote, const QList<int> &pedidosNaOrdem);

// Gives every order of the batch its customer's place in the batch's itinerary (999 when none).
// All or nothing.
void OrdenaLoteCadastroCompoIII(db::Database &db, int codLote);

// Saves a row the dispatcher typed over: the order's place and delivery date, while it is in the
// batch. Throws Error naming the order when it no longer is.
void GravaLinhaCompoIII(db::Database &db, int codLote, int codPed, const QVariant &seqEntrega,
                        const QVariant &dtEntrega);

// Takes the order out of the batch: place and batch emptied, COD_LOTE_EXC set to the batch, and
// the exit audit at the place it had, in one transaction. The others keep their places. Throws
// Error naming the order when it is not in the batch.
void ExcluiPedidoCompoIII(db::Database &db, int codLote, int codPed,
                          const AutorMovimentoLote &autor);

// The add dialog's filters (null: not filtered).
struct FiltroAdicCompoIII {
    bool finalizados = false; // 'F' only, else 'A', 'P', 'S'
    bool porEntrega = true;
    QDate de;
    QDate ate;
    QVariant codVend;
    QVariant itnCod; // the customer's primary itinerary
    QVariant cidade; // the customer's city
};

// The orders (current company) in no batch (COD_LOTE null or 0) with a live item that may be
// added by hand. Columns: COD_EMP, COD_DIV, COD_PED, DATA, DT_ENTREGA, COD_CLI, NOME_FANTASIA,
// BAIRRO, CEP, CIDADE (the customer's delivery ones when it has a distinct delivery address),
// VENDEDOR, ITNDES, PESO_BRUTO, APELIDO; by order.
db::RowSet ConsultaPedidosAdicCompoIII(db::Database &db, const FiltroAdicCompoIII &filtro);

// Adds the order by hand: place 999, the batch, COD_LOTE_EXC cleared, and the entry audit, in one
// transaction. Throws Error naming the order when it is already in a batch or missing.
void AdicionaPedidoCompoIII(db::Database &db, int codLote, int codPed,
                            const AutorMovimentoLote &autor);

} // namespace tarvo::logistics
