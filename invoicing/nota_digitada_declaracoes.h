#pragma once

// The import declarations (DI, DSI, DUI) of a keyed invoice's lines and their additions: keying
// one with its checks, removing it, the memo of the last line and its replication into the next,
// the import taxes of a line, and the writers the save runs. None asks or shows anything: each
// refusal comes back with the column to focus.

#include "invoicing/nota_digitada.h"
#include "invoicing/trat_fisc_register.h"

#include <QDate>

#include <optional>

namespace tarvo::invoicing {

// A new declaration of the line: both dates the server's, document 0, own import (1), maritime
// transport (1).
RegistroNf NovaDeclaracaoImportacao(const QDate &hoje);

// The grid's texts of a declaration's transport (VIA_TRANSP_DESC) and form of import
// (TIPO_INTERMEDIO_DESC). Transport 13 has none in the grid, as the register has always shown.
QString DescricaoViaTransporte(int via);
QString DescricaoTipoIntermedio(int tipo);

// The form of import "1" clears the acquirer; any transport but "1" clears the AFRMM.
void NormalizaDeclaracaoImportacao(RegistroNf &di);

// The checks of a declaration in their order (ValidaDI), then, for one being included, a number
// the line already uses. The declaration given is left as it was typed.
std::optional<RecusaRegistro> ValidaDI(const NotaDigitada &nota, int item, const RegistroNf &di,
                                       bool inclusao);

// Includes the declaration in the line, or alters the line's declaration of the same number;
// the refusal leaves the line as it was.
std::optional<RecusaRegistro> GravaDeclaracaoLinha(NotaDigitada &nota, int item, RegistroNf di,
                                                   bool inclusao);

// Removes the line's declaration with its additions.
void ExcluiDeclaracaoLinha(NotaDigitada &nota, int item, const QString &numDi);

// The checks of an addition (ValidaAdicaoDI), then an addition number the declaration already
// has; GravaAdicaoLinha includes it under its declaration (NUM_DI).
std::optional<RecusaRegistro> ValidaAdicaoDI(const NotaDigitada &nota, int item,
                                             const RegistroNf &adicao, bool inclusao);
std::optional<RecusaRegistro> GravaAdicaoLinha(NotaDigitada &nota, int item, RegistroNf adicao,
                                               bool inclusao);
void ExcluiAdicaoLinha(NotaDigitada &nota, int item, const QString &numDi, int numAdicao);

// The memo refilled with the line's declarations and additions as the window closes
// (GuardaDIUltimoItem, GuardaAdicaoUltimoItem): amounts only above 0, acquirer only when
// filled, the declaration's drawback act left out.
void GuardaDIUltimoItem(NotaDigitada &nota, int item);

// Whether opening the line's declarations offers the memo's: it holds some, the line none.
bool OfereceReplicacaoDI(const NotaDigitada &nota, int item);

// Gives the line the memo's declarations and additions, with the line's ITEM.
void ReplicaDIUltimoItem(NotaDigitada &nota, int item);

// The line's null import amounts become 0 (ZeraValoresNulosItemNF).
void ZeraValoresNulosItemNF(RegistroNf &linha);

// "Totaliza BC ICMS": the line's ICMS base and value of the import through the tax engine,
// from its value, expenses, IPI, II, PIS and COFINS. A rate of 100 or more is refused.
std::optional<RecusaRegistro> TotalizaBCICMSImportacao(RegistroNf &linha);

// The writers of the save, inside its transaction: PRC_ERP_INSERE_NF_LANC_ITEM_DI for each
// declaration of the line, each followed by PRC_ERP_INSERE_NF_LANC_ITEM_DI_ADI for its additions.
void GravaDIItemNF(db::Database &db, const NotaDigitada &nota, int item, int codLanc);
void GravaAdicoesDIItemNF(db::Database &db, const NotaDigitada &nota, int item,
                          const QString &numDi, int codLanc);

} // namespace tarvo::invoicing
