#include "nfe/liberacao_nf_textos.h"

#include "nfe/liberacao_nf.h"

namespace tarvo::nfe {

void GravaObservacaoFiscalNF(NotaEmLiberacao &) {}

QString RetornaTextoTotalAuxiliar(NotaEmLiberacao &) { return {}; }

} // namespace tarvo::nfe
