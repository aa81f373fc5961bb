#pragma once

// SP_ERP_CONS_RECBTO_POR_FORNEC: the goods received from one supplier by one branch of a
// company in a period, one row per received item, ordered by product, date and entry:
// DESCRICAO, COD_PROD (text), UNID, DATA, LANC, TIPO ("NF" or "PD"), DOC, QTD, VRUNIT,
// VR_TOTAL, PESO_BRUTO (quantity times the product's gross weight).
//
// Parameters: @PCOD_EMP, @PCOD_DIV, @PCOD_FORN, and @PDT_INI / @PDT_FIM as dates or
// "yyyy-mm-dd" texts; whole days, the final date included.
//
// A receipt is a stock movement whose partner is a supplier (FLAG 'F') under an entry CFOP
// (first digit 1, 2 or 3): a return to the supplier has the supplier as partner too, but under
// an exit CFOP, and is left out. Items without a product ("0") are left out.

#include <QDate>
#include <QVariant>

namespace tarvo::stock {

// Registers the routine (again: replaces it).
void registerReceiptsReportRoutine();

// A period bound as the callers pass it: a date, a date-time or a "yyyy-mm-dd" text. Throws
// tarvo::Error naming the parameter when it reads as none.
QDate receiptsPeriodDate(const QVariant &value, const QString &parameter);

} // namespace tarvo::stock
