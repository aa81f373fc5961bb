#pragma once

// The exit-book values of an invoice: accounting value, ICMS base, ICMS, exempt and other, of
// each item (NF_LANC_ITEM.VR_LV_*) and their totals in the header (NF_LANC.VR_LV_*). The rule is
// the view VW_ERP_LIVRO_SAIDA's (REGRA_* columns, by CST); base + exempt + other always equals
// the accounting value. RegraLivroSaida works the same rule out for a draft about to be written
// (its test runs the view's cases through both).
//
// SP_ERP_ATUALIZA_LIVRO_SAIDA_PORLANC writes them for one invoice, inside the caller's
// transaction (or one of its own). The invoice's own rows decide everything; the complement flag
// and the treatment are accepted as the callers pass them.

#include "invoicing/invoice_draft.h"

#include <QString>

#include <array>

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

// Writes the exit-book values of the company's invoice `codLanc` (unique over NF_LANC). An
// invoice that is not there writes nothing.
void AtualizaLivroSaidaPorLanc(db::Database &db, int company, int codLanc);
// The same for a caller that knows the invoice's branch: its rows are named by their whole key,
// which a database never analysed reads without the company's other invoices. Gives the header's
// VR_LV_CONTABIL, VR_LV_BASE_CALC_ICMS, VR_LV_ICMS, VR_LV_ISENTAS and VR_LV_OUTRAS as written
// (its ST book columns take B_ICMS_SUB and VR_ICMS_SUB).
std::array<double, 5> AtualizaLivroSaidaPorLanc(db::Database &db, int company, int branch,
                                                int codLanc);

// An item's columns as NF_LANC_ITEM stores them (null read as 0), for the view's rule.
struct ItemLivroSaida {
    QString sitTrib;
    double icms = 0, redBaseIcms = 0, vrTotal = 0, vrFrete = 0, vrSeguro = 0, vrDespAcess = 0,
           vrIpi = 0, vrIcmsSt = 0, vlFcpSt = 0, bcIcms = 0, vrIcms = 0, vrIcmsDiferido = 0;
};

// The item's values by the view's rule (its REGRA_* columns: accounting value, ICMS base, ICMS,
// exempt, other), rounded to cents as AtualizaLivroSaidaPorLanc writes them.
std::array<double, 5> RegraLivroSaida(const ItemLivroSaida &item);

// Sets VR_LV_* of each item of a draft about to be written, from its values as their columns
// will store them, and their totals with the ST book columns in its header: the rows
// AtualizaLivroSaidaPorLanc would leave, without reading them back from the view.
void PreencheLivroSaidaRascunho(RascunhoNf &nf);

// The same for every invoice of the company, each by its branch and launch, one after the
// other in one transaction.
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
