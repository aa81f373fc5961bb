#pragma once

// ":: Relatório Mensal - Vendedor ::": the rows of SP_ERP_CONS_META_VENDEDOR grouped by branch,
// year and month, each footer with the sums of goal, sold, daily objective and trend and the
// group's "% Faturado" (its sold total over its goal total).

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace tarvo::commissions {

struct CabecalhoMetaMensal {
    QString periodo;  // "dd/mm/yyyy à dd/mm/yyyy"
    int meta = 0;     // 0 R$, 1 quantity, 2 orders, 3 buying customers
    QDateTime emissao;
};

// The "Análise em" text, the goal and the sold captions of the analysis.
QString AnaliseMetaMensal(int meta);

report::Document RelatorioMetaMensalVendedor(const db::RowSet &linhas,
                                             const CabecalhoMetaMensal &cabecalho);

} // namespace tarvo::commissions
