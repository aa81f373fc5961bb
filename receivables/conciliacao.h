#pragma once

// The bank reconciliation reports of a bearer over the cash book's reconciliation routines
// (treasury/extrato_caixa.h).

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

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

} // namespace tarvo::receivables
