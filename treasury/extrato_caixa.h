#pragma once

// The cash book's statement routines: the totals of a holder's bank statement lines and entries,
// and the analytic statement of a period, both under the one balance rule.

#include "framework/db/row_set.h"

#include <QDate>
#include <QDateTime>

namespace tarvo::db {
class Database;
}

namespace tarvo::treasury {

// One row VR_SALDOFIM, VR_CRED, VR_DEB for the holder: PTIPO 1 and 2 over its bank statement
// lines (CX_EXTRATO, the amount text read with either decimal mark, its sign left to DEB_CRED),
// 3 over its entries (CX_MOVIMENTO without "F"); VR_SALDOFIM credits less debits. Any other
// PTIPO gives no row.
db::RowSet SP_ERP_CONSCXEXTRATO(db::Database &db, int PCOD_EMP, int PCOD_FIL, int PCOD_PORT,
                                int PTIPO);

struct PRC_ERP_CONSCXMOV_ANALITICOIII_Args {
    int PCOD_EMP = 0;
    int PCOD_FIL = 0;
    int PCOD_PORT = 0;
    QDateTime PDT_INI;
    QDateTime PDT_FIM;
    // The user's display type; the rows are the same for every value.
    int PTIPO_NOME = 0;
};

// The entries dated from PDT_INI to PDT_FIM in DATA, SEQ order with DATA, COD_CTA, HISTORICO,
// VALOR (signed), VR_SALDO, SEQ, VR_ENTRADA, VR_SAIDA, VR_SALDOINI (the balance before
// PDT_INI) and VR_SALDOFIM (after the period's last entry) on every row.
db::RowSet PRC_ERP_CONSCXMOV_ANALITICOIII(db::Database &db,
                                          const PRC_ERP_CONSCXMOV_ANALITICOIII_Args &args);

// The holder PCOD_PORT of company PCOD_EMP and branch PCOD_FIL (0 every branch), entries dated
// PDT_INI..PDT_FIM.
struct SP_ERP_CONSCXCONCPEND_Args {
    int PCOD_EMP = 0;
    int PCOD_FIL = 0;
    int PCOD_PORT = 0;
    QDate PDT_INI;
    QDate PDT_FIM;
};
using SP_ERP_CONSCXCONCUSU_Args = SP_ERP_CONSCXCONCPEND_Args;
// The entries not yet reconciled, by date: DT_ULTFECHTO (the holder's last closing), SEQ, DATA,
// CONTA (code and description), HISTORICO, VALOR (debits negative).
db::RowSet SP_ERP_CONSCXCONCPEND(db::Database &db, const SP_ERP_CONSCXCONCPEND_Args &args);
// The entries reconciled, by their batch's user and date: the same columns and USUARIO.
db::RowSet SP_ERP_CONSCXCONCUSU(db::Database &db, const SP_ERP_CONSCXCONCUSU_Args &args);

} // namespace tarvo::treasury
