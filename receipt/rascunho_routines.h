#pragma once

// The receipt drafts' records (CE_MOVIM_RASCUNHO, CE_MOVIM_ITEM_RASCUNHO,
// CE_LOTEVALIDADE_RASCUNHO) and their server routines:
//
// - PRC_ERP_INSERE_CE_MOVIM_RASCUNHO (@PCOD_EMP, in/out @PLANC, then one @P<column> per column
//   of the header): a new draft header, numbered above the highest draft (reserved, so two
//   workstations never share a number); the number comes back in @PLANC.
// - PRC_ERP_INSERE_CE_MOVIM_ITEM_RASCUNHO (@PCOD_EMP, @PLANC, @PITEM, @P<column>…): one item.
// - PRC_ERP_INSERE_CE_LOTEVALIDADE_RASCUNHO (@PCOD_EMP, @PCOD_FIL, @PLANC, @PCOD_PROD,
//   @PITEM, @PNUM_LOTE, @PDT_VALIDADE, @PDT_FABRICACAO, @PSLD_INICIAL, @PSAIDAS, @PSLD_FINAL,
//   @PLOTE_FORNECEDOR): one batch of an item.
// A parameter not passed is null; numbers may come as text with a decimal comma; texts are cut
// to their columns and amounts rounded to their scale. Items and batches need their header.

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::receipt {

// Deletes the draft with its items and batches, in the caller's transaction (or one of its
// own). Returns whether a draft was there.
bool ExcluiRascunho(db::Database &db, int company, int lanc);

// Deletes every draft of the company under the access key, with their items and batches.
void ExcluiRascunhosPorChave(db::Database &db, int company, const QString &chave);

// Registers the routines above (again: replaces them).
void registerRascunhoRoutines();

} // namespace tarvo::receipt
