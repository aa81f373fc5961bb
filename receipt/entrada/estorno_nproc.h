#pragma once

// Reversal of an unprocessed entry ("Estornar" of the incoming NF-e window's side panel,
// "Estornar Lançamento" of the unprocessed entries window): the entry goes with its items,
// batches, title, instalments and purchase-order links, in one transaction; the orders it
// received against get back what this receipt changed, and the balance orders its save created
// are deleted with their lines and instalments. Nothing had reached stock.
//
// The orders are restored through the link columns, not the observation texts: only the lines
// this entry's links name (and the lines whose balance went to a deleted balance order) go back
// to "ABE", and an order's situation is restored only when no other receipt links it. The
// balance orders are those that name the order in COD_PED_ORIGEM and are still in process ("N")
// or that this entry's links name, and that no other receipt links.

#include "receipt/entrada/processamento_nproc.h"

#include <QList>
#include <QString>

#include <functional>

namespace tarvo::db {
class Database;
}

namespace tarvo::receipt {

// "A" when the purchasing parameter EXIBE_ESTOQUE_CD is "S", else "P" (incoming NF-e window).
QString SituacaoPedidoEstornado(db::Database &db, int company);

struct ResultadoEstorno {
    bool removido = false;
    QString erro; // the step's message and the database's text (error kind)
};

// Removes the entry (company, LANC) in one transaction; an entry already processed is refused.
// Nothing is shown or asked. The user's right to remove is checked again first.
ResultadoEstorno RemoveLancamentoNProc(db::Database &db, int company, int lanc,
                                       const QString &situacaoPedido,
                                       OrigemProcessamento origem = OrigemProcessamento::NFeEntrada);

enum class FimEstorno {
    ListaVazia,    // "Não há lançamentos não processados a serem estornados!"
    NenhumMarcado, // "Selecione o(s) documento(s) que deseja remover!"
    Falha,         // stopped at a failing entry (its message given)
    Concluido      // "Documento(s) removido(s) com sucesso!"
};

// A message of the removal for the window to show once it is over: kind "I" or "E".
struct AvisoEstorno {
    QString texto;
    QString tipo;
};

// The window's answer to the removal's question for one entry (true Yes).
using ConfirmaEstorno = std::function<bool(const QString &pergunta)>;

// "Estornar" of the incoming NF-e window over the ticked rows: asks through `confirma`, checks
// the warehouse release and removes each one, each in its own transaction. What it has to tell
// (a warehouse refusal, the failure that stopped it, the end) joins `avisos` in order.
FimEstorno EstornaNaoProcessadas(db::Database &db, const QList<LancamentoNaoProcessado> &lista,
                                 const ConfirmaEstorno &confirma, QList<AvisoEstorno> &avisos);

} // namespace tarvo::receipt
