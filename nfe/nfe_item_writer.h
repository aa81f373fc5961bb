#pragma once

// The det group of one invoice item: the product and its quantities and prices, and the
// item's tax groups.

#include <QString>

#include <functional>

namespace tarvo::nfe {

class ContextoGeracaoNFe;

// The det group of the context's current row as item `item`.
QString MontaDet(ContextoGeracaoNFe &c, int item, int empresa, int filial);

using EscritorItemNFe = std::function<QString(ContextoGeracaoNFe &, int, int, int)>;

} // namespace tarvo::nfe
