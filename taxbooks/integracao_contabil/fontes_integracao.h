#pragma once

// The searches of the accounting integration file, as server routines over the period's
// settlements, and the stored file of a Folhamatic run (PRC_ERP_EXPORTA_ARQ_TXT).
//
// What they select and how they map to ledger accounts:
// - receivables: instalments of CR_PARCELAS of the branch paid in the period (DT_PAGTO,
//   VR_PAGO > 0). Debit: the title's cash account (CR_TITULO.CONTA in CX_CONTAS); credit: the
//   customer's code; third party: the customer's CNPJ. Titles of customers with a CNPJ feed
//   PRC_ERP_INTEGRACAO_CONTABIL_CR, those of final consumers (CPF or none) ..._CR_CF.
// - payables: instalments of CP_PARCELAS paid in the period, of titles of the branch. Credit:
//   the cash account of the title's payment form (CP_TITULOS.FPG in CX_CONTAS); debit: the
//   supplier's code for supplier titles, the result account (TS_CONTARESULTADO, reduced code)
//   for expense titles (FLAG 'D').
// - interest and discounts: the settled expense titles GeraTituloJurosDesconto booked (kinds
//   told by their remark), between the source title's cash account and their result account;
//   income (interest charged, discount obtained) debits the bank, cost credits it.
// Double entry groups the rows by day and cash account (FORMA_PAGTO: the account's
// description); QTD_CONTAS counts the group's rows. Folhamatic's COD_HISTORICO is the
// company's standard history of the document type (INT_FOLHAMATIC_COD_HIST), 0 without one.

namespace tarvo::taxbooks {

void registerIntegracaoContabilRoutines();

} // namespace tarvo::taxbooks
