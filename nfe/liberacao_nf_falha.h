#pragma once

// A release step's own text over the failure that stopped it: the run shows the text, the
// failure's message and its class, and rolls the invoice back.

#include "nfe/liberacao_nf.h"

#include <exception>

namespace tarvo::nfe {

// FalhaLiberacaoNF with `texto`; the message and class are those of `causa` (a database
// failure gives the driver's own text).
FalhaLiberacaoNF FalhaDeExcecaoLiberacaoNF(const QString &texto, const std::exception &causa);

} // namespace tarvo::nfe
