#pragma once

// The pieces of an NF-e document before and around the items: prologue and root, infNFe,
// ide (with its referenced documents), emit, dest, entrega, autXML, and after the totals
// exporta and infRespTec. Each reads the context's current source row.

#include <QString>

namespace tarvo::nfe {

class ContextoGeracaoNFe;

QString MontaInicioNFe();
QString MontaInfNFe(ContextoGeracaoNFe &c);
QString MontaIde(ContextoGeracaoNFe &c);
QString MontaEmit(ContextoGeracaoNFe &c);
QString MontaDest(ContextoGeracaoNFe &c);
QString MontaEntrega(ContextoGeracaoNFe &c);
QString MontaAutXML(ContextoGeracaoNFe &c);
QString MontaExporta(ContextoGeracaoNFe &c);
QString MontaInfRespTec(ContextoGeracaoNFe &c);

// Opens PRC_NFE_CONS_CUPOM_FISCAL_REF into c.cupons. A failure shows its message and leaves
// the coupons empty; the document goes on without them.
void AbreCupomFiscalReferenciado(ContextoGeracaoNFe &c, int filial, int codLanc);
// Opens SP_ERP_CONS_DEVOLUCAO for the current row into c.devolucoes.
void AbreDevolucoes(ContextoGeracaoNFe &c);
// NFref groups of the CF-e keys of the invoice's orders.
QString MontaNFRefCFe(ContextoGeracaoNFe &c, const QString &filial, const QString &codLanc);
// Refuses, before the invoice's document is written, a sale that is not to a final consumer
// (indFinal 0) to a buyer who does not contribute ICMS (indIEDest 9), which the authority
// rejects (rule 696): throws Error naming the invoice's fiscal treatment, whose "Operação com
// consumidor final" gave the 0. The homologation recipient, sent as a final consumer, and a
// sale abroad pass.
void ValidaConsumidorFinalNFe(ContextoGeracaoNFe &c);
// Refuses, before the invoice's document is written, an invoice CFOP whose first digit does
// not agree with the operation's direction (tpNF) and its destination (idDest): throws Error
// naming the CFOP and both fields.
void ValidaDirecaoCfopNFe(ContextoGeracaoNFe &c);
// JUSTIFICATIVA_SCAN of the company's branch, without accents.
QString JustificativaContingenciaSVC(ContextoGeracaoNFe &c, int filial);

} // namespace tarvo::nfe
