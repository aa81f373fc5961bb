#pragma once

// The printed list of the titles window: one creditor's instalments of the kind asked (open,
// paid in a period, or both), grouped by creditor, with the sums of each group and of the
// report.

#include "framework/report/page_model.h"

#include <QDate>
#include <QString>

namespace tarvo::db {
struct RowSet;
}

namespace tarvo::payables {

struct CabecalhoTitulosCredor {
    int tipoPesquisa = 0; // 0 open, 1 paid in the period, 2 both
    QDate inicio;
    QDate fim;
    bool despesa = false;
    QString nomeCredor; // as the window shows it
    QDate emissao;
};

// Over the rows of PRC_ERP_CONS_TIT_PAGAR.
report::Document ImprimeTitulosCredor(const db::RowSet &linhas, const CabecalhoTitulosCredor &c);

} // namespace tarvo::payables
