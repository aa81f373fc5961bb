#pragma once

// The server routines of the cancelled-payables log:
//
// - SP_ERP_INSERE_TITULO_EXC_CP (@PCOD_EMP, @PCOD_DIV, @PTITULO, @PSEQ, @PTIPO, @PUSUARIO,
//   @PMOTIVO): copies the company's titles numbered @PTITULO of type @PTIPO into CP_TITULOS_EXC
//   under the sequence @PSEQ, with the branch, user, reason and time of the cancellation.
// - SP_ERP_INSERE_PARCELA_EXC_CP (@PCOD_EMP, @PTITULO, @PSEQ, @PTIPO): copies the instalments
//   of the titles logged under @PSEQ into CP_PARCELAS_EXC under the same sequence.
//
// Both run inside the caller's transaction and raise their failures to it; the first raises
// when no title matches, so that nothing is cancelled unlogged.

namespace tarvo::payables {

// Registers the routines above (again: replaces them).
void registerPayablesRoutines();

} // namespace tarvo::payables
