#pragma once

// Stock movement of a released invoice and the entry a branch-transfer invoice makes in the
// receiving branch.

#include <QString>

namespace tarvo::nfe {

struct NotaEmLiberacao;

// Step 7: the transfer entry's header when the invoice transfers to a branch (sets
// nota.lancTransferencia). Throws FalhaLiberacaoNF.
void IncluiEntradaTransferencia(NotaEmLiberacao &nota);
// Step 9: one entry item per invoice item, numbered from 1, while a transfer entry is open.
// A failing item throws FalhaLiberacaoNF with its own text.
void IncluiItensEntradaTransferencia(NotaEmLiberacao &nota);
// Step 17: the invoice's stock movement, its only one (the draft moves none); the run passes "1".
void MovimentaEstoqueNF(NotaEmLiberacao &nota, const QString &tipoBaixa);

// The stock rows of the invoice's products, locked in code order before the branch's number is
// taken: every road that numbers an invoice and moves its stock holds the invoice's row, then
// its stock rows, then the branch's counter, so the counter is held only while the invoice is
// numbered and written, never while its stock rows are waited for.
void TravaEstoqueNotaNF(NotaEmLiberacao &nota);

} // namespace tarvo::nfe
