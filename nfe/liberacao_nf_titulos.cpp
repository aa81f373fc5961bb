#include "nfe/liberacao_nf_titulos.h"

#include "nfe/liberacao_nf.h"

namespace tarvo::nfe {

void GravaTitulosNF(NotaEmLiberacao &) {}

} // namespace tarvo::nfe
