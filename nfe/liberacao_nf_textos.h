#pragma once

// Fiscal texts of an invoice being released: the Simples Nacional credit and complementary
// texts put in front of NF_LANC.OBS, and the auxiliary total printed on the form.

#include <QString>

namespace tarvo::nfe {

struct NotaEmLiberacao;

// Once per invoice, before its form body is printed. Throws FalhaLiberacaoNF.
void GravaObservacaoFiscalNF(NotaEmLiberacao &nota);
// " Lei 11.196/5 R$ " and the amount; empty when no item qualifies.
QString RetornaTextoTotalAuxiliar(NotaEmLiberacao &nota);

} // namespace tarvo::nfe
