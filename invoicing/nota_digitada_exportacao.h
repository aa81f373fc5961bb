#pragma once

// The export group of a keyed invoice: its header (state and places of shipment and dispatch)
// and each line's rows (drawback act, export registration, the key of the NF-e received for
// export and the quantity exported), with the checks of their windows and the writers the save
// runs. The save-time check of the whole invoice is ValidaExportacaoNF.

#include "invoicing/nota_digitada.h"
#include "invoicing/trat_fisc_register.h"

#include <optional>

namespace tarvo::invoicing {

// The invoice's export header, new with the branch's state when it has none.
RegistroNf &CabecalhoExportacao(NotaDigitada &nota, const QString &ufFilial);

// "Confirmar" of the export header: a place of shipment is required.
std::optional<RecusaRegistro> ConfirmaCabecalhoExportacao(NotaDigitada &nota,
                                                          const RegistroNf &cabecalho);

// Whether the line may have its export group: a product and a quantity above 0.
std::optional<QString> ValidaLinhaParaExportacao(const RegistroNf &linha);

// A new row of the line, numbered after its rows (SEQ).
RegistroNf NovaLinhaExportacao(const NotaDigitada &nota, int item);

// The checks of "Salvar" in their order.
std::optional<RecusaRegistro> ValidaLinhaExportacao(const RegistroNf &linha);

// Keeps the row: a new one (indice −1) is appended, else the row at `indice` replaced.
std::optional<RecusaRegistro> SalvaLinhaExportacao(NotaDigitada &nota, int item, int indice,
                                                   RegistroNf linha);

// Removes the line's row at `indice` and numbers the others 1, 2, … again.
void RemoveLinhaExportacao(NotaDigitada &nota, int item, int indice);

// The window's close: the rows' quantities add up to the line's (or are all 0), and under
// CFOP 7127 or 7211 (the line's, else the header's) every row has a drawback act.
std::optional<QString> ValidaSomaQtdExportada(const NotaDigitada &nota, int item);
std::optional<QString> ValidaDrawbackItem(const NotaDigitada &nota, int item);

// The writers of the save, inside its transaction: PRC_ERP_INSERE_NF_LANC_EXPORTACAO for the
// header and PRC_ERP_INSERE_NF_LANC_ITEM_EXPORTACAO for each row of the line; texts as kept,
// empty rather than null.
void GravaExportacaoNF(db::Database &db, const NotaDigitada &nota, int codLanc);
void GravaExportacaoItemNF(db::Database &db, const NotaDigitada &nota, int item, int codLanc);

} // namespace tarvo::invoicing
