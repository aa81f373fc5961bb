#include "nfe/liberacao_nf_estoque.h"

#include "nfe/liberacao_nf.h"

namespace tarvo::nfe {

void IncluiEntradaTransferencia(NotaEmLiberacao &) {}

void IncluiItensEntradaTransferencia(NotaEmLiberacao &) {}

void MovimentaEstoqueNF(NotaEmLiberacao &, const QString &) {}

} // namespace tarvo::nfe
