#pragma once

// The pieces of an NF-e document after the items: total, transp, cobr, pag, infAdic and the
// closing tags; the fiscal-text summary and the instalment text kept on the invoice; and the
// customer's order number taken from the order's observation.

#include <QList>
#include <QString>

namespace tarvo::nfe {

class ContextoGeracaoNFe;

// Appends the fiscal texts to TextoFiscalNFe and stores the summary in NFE_DADOSADICIONAIS.
// A summary longer than the column is refused (Error naming the column).
void GravaDadosAdicionaisNFe(ContextoGeracaoNFe &c, int filial, int codLanc);
// Opens the instalments into c.parcelas and stores their text in NFE_DADOSFATURA; a text
// longer than the column is refused as above.
void GravaDadosFaturaNFe(ContextoGeracaoNFe &c, int filial, int codLanc);
void AbreFaturaNFe(ContextoGeracaoNFe &c, int filial, int codLanc);
// The invoices of a page whose documents were made, all at once: generated (NFE_SITUACAO
// '1', no NFE_STATUS) with the texts that waited in c.textosDaPagina.
void GravaTextosDaPaginaNFe(ContextoGeracaoNFe &c, int filial, const QList<qint64> &lancs);

QString MontaTotal(ContextoGeracaoNFe &c);
QString MontaTransp(ContextoGeracaoNFe &c);
QString MontaCobr(ContextoGeracaoNFe &c);
QString MontaPag(ContextoGeracaoNFe &c);
QString MontaInfAdic(ContextoGeracaoNFe &c, int filial);
QString MontaFimNFe();

// The number after "#PED:" in the order's observation ("XYZ #PED: 4711# ABC" → "4711"); empty
// when there is none or it is not a whole number.
QString NumeroPedidoClienteObs(ContextoGeracaoNFe &c);
QString NumeroPedidoDaObservacao(const QString &observacao);

} // namespace tarvo::nfe
