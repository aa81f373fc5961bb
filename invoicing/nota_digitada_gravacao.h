#pragma once

// The keyed invoice's totals and its save: the items' taxes through the invoice's fiscal
// values, the checks of the whole invoice, and one transaction that writes the header, the
// items with their rows, the links, references, segregation, coupons and bills, and the exit
// book's values. An altered invoice keeps its COD_LANC and has every old row replaced.

#include "invoicing/nota_digitada.h"

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::invoicing {

// The items' taxes and the header totals of the keyed invoice. A complementary invoice
// (NFE_CHAVEACESSO_NFCOMP filled) or an import invoice keeps its keyed totals (false);
// an ICMS-credit treatment only adds up its lines. `salvando` computes FCP, as the save does.
// Throws Error (a destination rate of 100 % or more under the grossed-up DIFAL).
bool TotaisNotaDigitada(db::Database &db, NotaDigitada &nota, bool salvando = false);

// The import invoice's header as the sums of what was keyed per line; no tax is computed. The
// window asks before it calls this.
void TotaisImportNotaDigitada(db::Database &db, NotaDigitada &nota);

// The bill instalments of the invoice's VR_NF: by the last linked order's due dates when
// CR_PARAMETROS.HAB_DEF_VENC_PED is 'S' and it has some, else by the payment condition; the
// order discount (TotalDescontoPedido) and the contract's cash discount shared the same way.
void MontaParcelasNotaDigitada(db::Database &db, NotaDigitada &nota);

// The items' accounting accounts by position (blank without a product or an account), by the
// item's CFOP or else the header's and the party's state. GravaNotaDigitada reads them before
// its transaction, as the reader may show a message.
QStringList ContasContabeisNotaDigitada(db::Database &db, const NotaDigitada &nota);

// The save's body, run by GravaNotaDigitada inside its transaction: the checks (Error with
// the first refusal's text), the totals, then every row, with the accounts read before in
// ContasContabeisItens. Returns the COD_LANC written.
int GravacaoCompletaNotaDigitada(db::Database &db, NotaDigitada &nota, int usuario);

// Installs GravacaoCompletaNotaDigitada (GravaNotaDigitada's own save) as the keyed invoice's save.
void InstalaGravacaoNotaDigitada();

// Frees the sales orders of the company's invoice of that branch, number and series: their NF,
// SERIE and COD_FIL_NF are cleared, the invoice's row locked. The links (NF_PEDIDO) stay for
// the caller to read; returns the invoice's COD_LANC, 0 when there is none.
int DesvinculaNFPedidoVenda(db::Database &db, int empresa, int filial, int nf,
                            const QString &serie);
// DesvinculaNFPedidoVenda of the invoice: rCOD_LANC its code, when it was found.
struct SP_ERP_DESVINCULARNFPEDIDOVENDA_Result {
    std::optional<int> rCOD_LANC;
};
SP_ERP_DESVINCULARNFPEDIDOVENDA_Result SP_ERP_DESVINCULARNFPEDIDOVENDA(db::Database &db,
                                                                       int pCOD_FIL, int pCOD_EMP,
                                                                       int pNF,
                                                                       const QString &pSERIE);

} // namespace tarvo::invoicing
