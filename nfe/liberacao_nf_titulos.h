#pragma once

// Receivable (or payable) titles, instalments and commission of an invoice being released.

namespace tarvo::nfe {

struct NotaEmLiberacao;

// Step 10, when the invoice's RECEBER is 'S'. Throws FalhaLiberacaoNF.
void GravaTitulosNF(NotaEmLiberacao &nota);

} // namespace tarvo::nfe
