#pragma once

// The entry-book values of an unprocessed entry: accounting value, ICMS base, ICMS, exempt and
// other of each item (CE_MOVIM_ITEM_NPROC.VR_LV_*) and their totals in the header
// (CE_MOVIM_NPROC.VR_LV_*). One rule by CST, as the exit book's: base + exempt + other always
// equals the accounting value. The entry views and the tax books read the stored values.
//
// SP_ERP_ATUALIZA_LIVRO_ENTRADA_PORLANC_NPROC writes them for one entry inside the caller's
// transaction (or one of its own).

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::receipt {

// What the rule reads of an item.
struct ItemLivroEntrada {
    QString cst;           // CST (2 digits) or CSOSN (3 digits)
    double aliqIcms = 0;   // ICMS
    double redBaseIcms = 0; // RED_BASE_ICMS, percent
    double vrTotal = 0;    // VR_TOTAL, net of discount
    double frete = 0, seguro = 0, despesas = 0;
    double ipi = 0, icmsSt = 0, fcpSt = 0;
    double baseIcms = 0, icms = 0; // the document's ICMS base and value
};

struct ValoresLivroEntrada {
    double contabil = 0;
    double baseIcms = 0;
    double icms = 0;
    double isentas = 0;
    double outras = 0;
};

// Taxed CSTs (00, 10, 20, 70, 90 and CSOSN 900) with a rate keep the document's base and ICMS;
// 20 and 70 put the reduced part of the operation in exempt; 30, 40, 41 and CSOSN 103, 300, 400
// are exempt whole; the rest of the accounting value is other.
ValoresLivroEntrada RegraLivroEntrada(const ItemLivroEntrada &item);

// Writes the entry-book values of the company PCOD_EMP's unprocessed entry PCOD_LANC; an entry
// that is not there writes nothing.
void SP_ERP_ATUALIZA_LIVRO_ENTRADA_PORLANC_NPROC(db::Database &db, int PCOD_EMP, int PCOD_LANC);
// The same rule over a stock movement (CE_MOVIM / CE_MOVIM_ITEM). PNF_COMP, whether the
// movement is a complementary invoice ('S'/'N'), does not change the rule.
void SP_ERP_ATUALIZA_LIVRO_ENTRADA_PORLANC(db::Database &db, int PCOD_EMP, int PCOD_LANC,
                                           const QString &PNF_COMP);

} // namespace tarvo::receipt
