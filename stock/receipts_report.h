#pragma once

// SP_ERP_CONS_RECBTO_POR_FORNEC: the goods received from one supplier by one branch of a
// company in a period, one row per received item, ordered by product, date and entry:
// DESCRICAO, COD_PROD (text), UNID, DATA, LANC, TIPO ("NF" or "PD"), DOC, QTD, VRUNIT,
// VR_TOTAL, PESO_BRUTO (quantity times the product's gross weight).
//
// The company, branch and supplier are required (refused when missing); the period is of whole
// days, the final date included, and an invalid date is refused.
//
// A receipt is a stock movement whose partner is a supplier (FLAG 'F') under an entry CFOP
// (first digit 1, 2 or 3): a return to the supplier has the supplier as partner too, but under
// an exit CFOP, and is left out. Items without a product ("0") are left out.

#include "framework/db/row_set.h"

#include <QDate>
#include <QVariant>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::stock {

struct SP_ERP_CONS_RECBTO_POR_FORNEC_Args {
    std::optional<int> PCOD_EMP;
    std::optional<int> PCOD_DIV;
    QDate PDT_INI;
    QDate PDT_FIM;
    std::optional<int> PCOD_FORN;
};

db::RowSet SP_ERP_CONS_RECBTO_POR_FORNEC(db::Database &db,
                                         const SP_ERP_CONS_RECBTO_POR_FORNEC_Args &args);

// A period bound as the callers pass it: a date, a date-time or a "yyyy-mm-dd" text. Throws
// tarvo::Error naming the parameter (given without its "@") when it reads as none.
QDate receiptsPeriodDate(const QVariant &value, const QString &parameter);

} // namespace tarvo::stock
