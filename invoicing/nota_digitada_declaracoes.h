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

// The import taxes the declaration window edits per line, each with its base, value and rate
// columns: IPI (BC_IPI, VR_IPI, PERC_IPI), PIS (BC_PIS, VR_PIS, ALIQ_PIS), COFINS (BC_COFINS,
// VR_COFINS, ALIQ_COFINS) and ICMS (VR_LV_BASE_CALC_ICMS, VR_LV_ICMS, ICMS).
enum class TributoImportacao { Ipi, Pis, Cofins, Icms };

// Opening the window on a line being keyed (CalculaBasesImpostosDI): each of IPI, PIS and
// COFINS with a rate above 0 takes the line's VR_TOTAL as its base and its value from it.
void CalculaBasesImpostosDI(RegistroNf &linha);

// Leaving the II value: the IPI base is the line's value plus the II, its value from it.
void AplicaValorIIImportacao(RegistroNf &linha);

// Leaving a base: the tax's value from it at the line's rate.
void RecalculaValorImpostoDI(RegistroNf &linha, TributoImportacao tributo);

// Leaving a value (IPI, PIS, COFINS): the base it implies, only with a rate above 0.
void RecalculaBaseImpostoDI(RegistroNf &linha, TributoImportacao tributo);

// "Aplica BC COFINS" (the PIS page) and "Aplica BC PIS" (the COFINS page): one base copied
// into the other; neither value is recomputed.
void AplicaBCCofinsNoPis(RegistroNf &linha);
void AplicaBCPisNaCofins(RegistroNf &linha);

// The writers of the save, inside its transaction: PRC_ERP_INSERE_NF_LANC_ITEM_DI for each
// declaration of the line, each followed by PRC_ERP_INSERE_NF_LANC_ITEM_DI_ADI for its additions.
void GravaDIItemNF(db::Database &db, const NotaDigitada &nota, int item, int codLanc);
void GravaAdicoesDIItemNF(db::Database &db, const NotaDigitada &nota, int item,
                          const QString &numDi, int codLanc);

} // namespace tarvo::invoicing
