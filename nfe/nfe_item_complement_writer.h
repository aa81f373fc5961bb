#pragma once

// The fixed item of a complementary invoice: placeholder product data and the complementary
// ICMS, ICMS-ST and IPI amounts recorded for the invoice.

#include "framework/db/row_set.h"

#include <QString>

namespace tarvo::nfe {

class ContextoGeracaoNFe;

// SP_NFE_CONSNF_COMPLEMENTAR for the invoice.
db::RowSet AbreNFComplementar(ContextoGeracaoNFe &c, int empresa, int filial, int codLanc, int nf);

// Everything of the complementary item after "<prod>", up to and including "</det>".
QString MontaItemComplementar(ContextoGeracaoNFe &c, int empresa, int filial);

} // namespace tarvo::nfe
