#pragma once

// The bank reconciliation reports of a bearer: the entries not yet reconciled
// (SP_ERP_CONSCXCONCPEND) and those reconciled, by user (SP_ERP_CONSCXCONCUSU).

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

struct CabecalhoConciliacao {
    QString filial;   // "Filial: " text
    QString portador; // "Portador: " text
    QString periodo;  // "Período : " text
    bool porUsuario = false;
    QDateTime emissao;
};
report::Document ImprimeConciliacao(const db::RowSet &rows, const CabecalhoConciliacao &cab);

// The bearer PCOD_PORT of company PCOD_EMP and branch PCOD_FIL (0 every branch), entries dated
// PDT_INI..PDT_FIM.
struct SP_ERP_CONSCXCONCPEND_Args {
    int PCOD_EMP = 0;
    int PCOD_FIL = 0;
    int PCOD_PORT = 0;
    QDate PDT_INI;
    QDate PDT_FIM;
};
using SP_ERP_CONSCXCONCUSU_Args = SP_ERP_CONSCXCONCPEND_Args;
// The entries not yet reconciled, by date.
db::RowSet SP_ERP_CONSCXCONCPEND(db::Database &db, const SP_ERP_CONSCXCONCPEND_Args &args);
// The entries reconciled, by user and date.
db::RowSet SP_ERP_CONSCXCONCUSU(db::Database &db, const SP_ERP_CONSCXCONCUSU_Args &args);

} // namespace tarvo::receivables
