#pragma once

// The save's checks that hang on the keyed invoice's shape: items of unit value zero, the
// party's documents, the import declarations and weights, the export group and the transport.
// Each gives the refusal's text, or nothing; none writes to the database.

#include "invoicing/nota_digitada.h"

#include <optional>

namespace tarvo::invoicing {

// Whether the CFOP's register row has HAB_EXPORTACAO 'S' (the invoice carries an export group).
bool CfopExportacao(db::Database &db, int empresa, const QString &cfop);

// With the user's HAB_VALOR_ZERADO_NF 'N', the first item of unit value 0 is refused.
std::optional<QString> ValidaValorUnitarioZerado(db::Database &db, const NotaDigitada &nota,
                                                 int usuario);

// The party's state registration (punctuation removed) for its state, then its CNPJ or CPF,
// formatted or not. A blank registration is refused: an exempt party carries "ISENTO".
std::optional<QString> ValidaDocumentosParticipante(const QString &ie, const QString &cnpjCpf,
                                                    const QString &uf);

// Every item of an import has a declaration, and each declaration an addition.
std::optional<QString> ValidaDIItensNF(db::Database &db, const NotaDigitada &nota);

// The export invoice: its export header, the recipient in "EX", each item's CFOP (its own, else
// the header's) beginning with 3 or 7, drawback rows for 7127 and 7211, indirect-export rows
// for 3503 and 7501 when the branch checks them (not on a complementary invoice), and the
// exported quantities adding up to the item's.
std::optional<QString> ValidaExportacaoNF(db::Database &db, const NotaDigitada &nota,
                                          const QString &ufDestinatario, bool validaExpIndireta);

// Unless FRETE_CONTA is 9 ("Sem Frete"): a carrier, then a freight modality.
std::optional<QString> ValidaTransporteNota(const RegistroNf &cabecalho);

// The import invoice's typed weights, thousands dots aside, rewritten as "#,###0.000".
std::optional<QString> NormalizaPesosImportacao(RegistroNf &cabecalho);

// The altered invoice's stored segregation rows take the place of those in memory.
void RecarregaSegregacaoNota(db::Database &db, NotaDigitada &nota);

} // namespace tarvo::invoicing
