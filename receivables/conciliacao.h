#pragma once

// The bank reconciliation reports of a bearer: the entries not yet reconciled
// (SP_ERP_CONSCXCONCPEND) and those reconciled, by user (SP_ERP_CONSCXCONCUSU).

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDateTime>
#include <QString>

namespace tarvo::receivables {

struct CabecalhoConciliacao {
    QString filial;   // "Filial: " text
    QString portador; // "Portador: " text
    QString periodo;  // "Período : " text
    bool porUsuario = false;
    QDateTime emissao;
};
report::Document ImprimeConciliacao(const db::RowSet &rows, const CabecalhoConciliacao &cab);

void registerConciliacaoRoutines();

} // namespace tarvo::receivables
