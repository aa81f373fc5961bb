#pragma once

// A return invoice cancels the sales orders it returns.

namespace tarvo::nfe {

struct NotaEmLiberacao;

// Step 13, when the CFOP's HAB_DEV_TOTAL_NF is 'S'. Throws FalhaLiberacaoNF (the run rolls the
// invoice back).
void CancelaPedidosDevolucaoNF(NotaEmLiberacao &nota);

} // namespace tarvo::nfe
