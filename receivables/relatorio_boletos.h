#pragma once

// The boleto reports' searches: the cancelled boletos of a period (SP_ERP_CONSBOLCANCELADO) and
// the boletos of a period by one of four dates (SP_ERP_CONSBOLPORVENCTO).
//
// Cancelled: the company's boletos with FLAG '2', by branch (0 all), bank and wallet ("000"
// all), issue date (@PTIPO 0) or cancellation date (1) within the period, both ends included.
// Boletos: the company's boletos that are not cancelled, by branch, seller of the title of
// their instalments, bank and wallet (each null for all), settled ("1": paid or FLAG '1'), open
// ("0") or both ("2"), and the last return occurrence's reason (null for all); the period
// applies to the due date (@PTIPO_EMISSAO 1), the issue date (0), the instalments' composition
// into the wallet (2) or their remittance file (3). Both periods come as "dd/MM/yyyy" texts.

namespace tarvo::receivables {

void registerRelatorioBoletosRoutines();

} // namespace tarvo::receivables
