#include "nfe/liberacao_nf_devolucao.h"

#include "nfe/liberacao_nf.h"

namespace tarvo::nfe {

void CancelaPedidosDevolucaoNF(NotaEmLiberacao &) {}

} // namespace tarvo::nfe
