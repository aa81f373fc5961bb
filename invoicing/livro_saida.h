#pragma once

// The exit-book values of an invoice: accounting value, ICMS base, ICMS, exempt and other, of
// each item (NF_LANC_ITEM.VR_LV_*) and their totals in the header (NF_LANC.VR_LV_*). The rule is
// written once, in the view VW_ERP_LIVRO_SAIDA (REGRA_* columns, by CST); base + exempt + other
// always equals the accounting value.
//
// SP_ERP_ATUALIZA_LIVRO_SAIDA_PORLANC writes them for one invoice, inside the caller's
// transaction (or one of its own). The invoice's own rows decide everything; the complement flag
// and the treatment are accepted as the callers pass them.

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

// Writes the exit-book values of the company's invoice `codLanc` (unique over NF_LANC). An
// invoice that is not there writes nothing.
void AtualizaLivroSaidaPorLanc(db::Database &db, int company, int codLanc);

// The same for every invoice of the company, one invoice after the other in one transaction.
void AtualizaLivroSaidaTotal(db::Database &db, int company);

// The entry-book values of every entry of the company (stock::AtualizaLivroEntradaTotal).
void SP_ERP_ATUALIZA_LIVRO_ENTRADA_TOTAL(db::Database &db, int PCOD_EMP);

// AtualizaLivroSaidaPorLanc of the invoice PCOD_LANC; PNF_COMP ("S" for a complementary
// invoice) and PCOD_TRAT_FISC change nothing.
void SP_ERP_ATUALIZA_LIVRO_SAIDA_PORLANC(db::Database &db, int PCOD_EMP, int PCOD_LANC,
                                         const QString &PNF_COMP, int PCOD_TRAT_FISC);
// AtualizaLivroSaidaTotal of the company.
void SP_ERP_ATUALIZA_LIVRO_SAIDA_TOTAL(db::Database &db, int PCOD_EMP);

} // namespace tarvo::invoicing
