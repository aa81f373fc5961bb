#pragma once

// The det group of one invoice item: the product with its import, export, order-reference and
// medicine-batch groups, the item's tax groups and its additional text.

#include "framework/db/row_set.h"

#include <QString>

#include <functional>

namespace tarvo::nfe {

class ContextoGeracaoNFe;
class LinhaNFe;

// The det group of the context's current row as item `item`.
QString MontaDet(ContextoGeracaoNFe &c, int item, int empresa, int filial);

// Whether PROCODBAR, as delivered, has the length of a GTIN (8, 12, 13 or 14).
bool GTINValido(const LinhaNFe &l);

// Opens PRC_NFE_CONS_GRUPO_EXPORTACAO into `rows`; true when it has rows. A failure is shown
// to the user and reads as no rows.
bool AbreGrupoExportacao(ContextoGeracaoNFe &c, int empresa, int filial, int codLanc, int item,
                         db::RowSet &rows);

using EscritorItemNFe = std::function<QString(ContextoGeracaoNFe &, int, int, int)>;

} // namespace tarvo::nfe
