#pragma once

// The items of a return's documents: one document's items read into the draft with the return's
// tax codes (the branch's regime, the CST conversions of CE_DE_PARA_CST), their return CFOP
// (TCFO.COD_FISCAL_DEVOL) and what is left to return of each (QTD_ORG: sold less what returns
// not cancelled took back, shared out over the document's items of a product in item order).

#include "invoicing/return_draft.h"

#include <QStringList>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

// The ten CSOSN codes of the simplified regime (LC 123/06).
const QStringList &CodigosCSOSN();
// True when a code (compared whole) is one of them.
bool ContemCSOSN(const QStringList &codigos);

// The figures of a returned ECF coupon item, which the coupon did not keep: own ICMS on the
// gross value (the base shown is the gross value), PIS and COFINS on the gross value.
struct ImpostosItemECF {
    double bcIcms = 0, vrIcms = 0, vrPis = 0, vrCofins = 0;
};
ImpostosItemECF CalculaImpostosItemECF(double vrTotalBruto, double aliqIcms, double redBcIcms,
                                       double aliqPis, double aliqCofins);

// Appends the items of the draft's document `indice` to the draft's items. On a refusal the
// message comes back and the wizard returns to the search page; rows appended before it stay.
std::optional<AvisoDevolucao> PesquisaItensNF(db::Database &db, int company,
                                              DevolucaoRascunho &draft, int indice);

// The return CFOP of a loaded item: empty when the item has no CFOP, the linked return CFOP
// otherwise; none (with its message in `aviso`) when the CFOP links to no return CFOP.
std::optional<QString> ValidaCFOPItens(db::Database &db, int company,
                                       const DevolucaoRascunho &draft, const ItemDevolucao &item,
                                       AvisoDevolucao &aviso);

} // namespace tarvo::invoicing
