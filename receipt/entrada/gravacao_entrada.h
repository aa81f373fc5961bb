#pragma once

// Saving a checked receipt as an unprocessed entry ("Salvar Lançamento"): the checks and the
// clerk's answers first, then the title and instalments built and reviewed, then one
// transaction that writes the header, the items with their batches and the product x supplier
// relations, the file name, the entry-book values, the title and instalments, the partial
// receipt and the draft's removal. The received file takes its "_" name when that transaction
// commits. A failure leaves no row and keeps the document open.

#include "receipt/entrada/financeiro_entrada.h"
#include "receipt/entrada/nfe_entrada.h"

#include <functional>
#include <optional>

class QWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::receipt {

// The partial receipt of the linked purchase orders, run inside the save's transaction after
// the items, with the entry number. Default: GravaRecebimentoParcial (recebimento_parcial.h).
using RecebimentoParcialFn = std::function<void(db::Database &, const NFeEntrada &, int lanc)>;
void DefineRecebimentoParcial(RecebimentoParcialFn fn);

// The Velnora posting offer the window makes after the commit. Default: nothing; the receipt
// windows install PostaVelnoraRecebimento (receipt/ui/frm_velnora_int.h).
using PostagemVelnoraFn = std::function<void(QWidget *parent, const NFeEntrada &, int lanc)>;
void DefinePostagemVelnora(PostagemVelnoraFn fn);
const PostagemVelnoraFn &PostagemVelnora();

// Checks A of the save, in order, asking the clerk where they ask; false when the save stops
// (the message was shown, `focoSugerido` set).
bool ConfereGravacao(NFeEntrada &r);

// "NF-e " + key + " já lançada!" when an entry of the company holds the key.
QString msgNFeJaLancada(const QString &chave);

// The financial window: edits the title and instalments; returns when the clerk closed it.
using RevisaFinanceiroFn = std::function<void(FinanceiroNProc &)>;

// The whole save after ConfereGravacao: the financial side built (an order whose term does not
// match refuses the save with nothing written), `revisa` called with it, then the transaction.
// Returns the new entry number (LancNProcSalvo), or 0 when nothing was saved (told after the
// rollback). A rename that fails at the commit is told; the entry stays saved.
int GravaLancamentoNProc(NFeEntrada &r, const RevisaFinanceiroFn &revisa);

} // namespace tarvo::receipt
