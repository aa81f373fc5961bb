#pragma once

// The treasury's day lists: the daily forecast of what is due to pay and to receive, and the
// receipts and payments of a period as the cash book holds them.

#include "framework/db/row_set.h"

#include <QDate>

namespace tarvo::db {
class Database;
}

namespace tarvo::treasury {

// One row per day of [PDT_INI, PDT_FIM] with something due (DATA, PAGAR, RECEBER, SALDO, in
// date order): PAGAR the payable instalments due that day, RECEBER the receivable ones, SALDO
// the day's RECEBER − PAGAR. PSIT 1 counts the unpaid instalments, 2 the paid ones too.
// PCOD_FIL a branch, 0 all.
struct SP_ERP_CONSRELFLUXOCX1PREV_Args {
    int PCOD_EMP = 0;
    int PCOD_FIL = 0;
    QDate PDT_INI;
    QDate PDT_FIM;
    int PSIT = 1;
};
db::RowSet SP_ERP_CONSRELFLUXOCX1PREV(db::Database &db, const SP_ERP_CONSRELFLUXOCX1PREV_Args &a);

// The cash book's credits (receipts) or debits (payments) of [DATINI, DATFIM] per day, event and
// kind of holder (DATA_MOVTO, DESCRICAO the event's, PAGTO "CAIXA" or "BANCO", SUB_TOTAL): every
// entry but closings ("F"), transfers ("T") and the two halves of a movement between holders.
// FILIAL a branch, 0 all.
db::RowSet SP_ERP_TSCONSRECEBIMENTOS(db::Database &db, int COD_EMP, const QDate &DATINI,
                                     const QDate &DATFIM, int FILIAL);
db::RowSet SP_ERP_TSCONSPAGAMENTOS(db::Database &db, int COD_EMP, const QDate &DATINI,
                                   const QDate &DATFIM, int FILIAL);

} // namespace tarvo::treasury
