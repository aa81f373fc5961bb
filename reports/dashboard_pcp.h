#pragma once

// The production dashboard's routines over the production records of the current company: the
// month of the server date in summary boxes, production against loss by month, each product's
// share of the month's production, the inputs' consumption against loss and the month's plans
// against what was made. Every value is bound; the records are read along their date index.

#include "reports/dashboard_vendas.h"

namespace tarvo::db {
class Database;
}

namespace tarvo::reports {

// PRC_ERP_DASH_PCP_SMALLBOX: net kg made, kg lost, the loss in percent of all made, and the
// month's net production cost; texts with "." as decimal point. Caption PCAPTION.
ResumoDash PRC_ERP_DASH_PCP_SMALLBOX(db::Database &db, int empresa, int usuario);

// PRC_ERP_DASH_PCP_LINE_1: the twelve months up to this one ("Jan/24"), produced and lost.
struct SeriesDash {
    QList<LinhaDashSeries> linhas;
    QList<LinhaDashDupla> duplas;
    QHash<QString, QString> legendas;
};
SeriesDash PRC_ERP_DASH_PCP_LINE_1(db::Database &db, int empresa);
// PRC_ERP_DASH_PCP_DONUT_1: the top 25 products' share of the month's net production.
ResultadoDash PRC_ERP_DASH_PCP_DONUT_1(db::Database &db, int empresa);
// PRC_ERP_DASH_PCP_BARSTACKED_1: each input's loss (a) and consumption (b) in the month.
SeriesDash PRC_ERP_DASH_PCP_BARSTACKED_1(db::Database &db, int empresa);
// PRC_ERP_DASH_PCP_BAR_1: planned (a) and produced (b) per product of the plans whose period
// meets the month.
SeriesDash PRC_ERP_DASH_PCP_BAR_1(db::Database &db, int empresa);

} // namespace tarvo::reports
