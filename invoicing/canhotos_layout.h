#pragma once

// The print of the delivery-receipt stubs (ConsultaCanhotos, invoicing/relatorios_fiscais.h):
// one boxed stub per invoice to be signed by the customer, with the satisfaction survey under
// each where the company prints it.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"
#include "invoicing/layout_fiscal.h"

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

// Whether the company prints the survey: its NF parameter IMP_PESQ_SATISFACAO other than "N".
bool ImprimePesquisaSatisfacao(db::Database &db, int company);

report::Document ImprimeCanhotos(const db::RowSet &rows, bool pesquisa,
                                 const EmissaoFiscal &emissao);

} // namespace tarvo::invoicing
