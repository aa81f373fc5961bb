#pragma once

// The sales dashboard's routines: rankings, invoicing by month and the month's summary of the
// current company. The month is the server date's; orders cancelled ('C') count nowhere but in
// the third progress bar. Every value is bound; each read goes through PV_PEDIDO's
// (COD_EMP, DATA) index.

#include "reports/dashboard_dados.h"

#include <QHash>

namespace tarvo::db {
class Database;
}

namespace tarvo::reports {

// A routine's rows and its output parameters by name (without the "@").
struct ResultadoDash {
    QList<LinhaDash> linhas;
    QHash<QString, QString> legendas;
};

enum class RankingDash { Cidades = 1, Produtos = 2, Fabricantes = 3, Clientes = 4, Vendedores = 5 };

// PRC_ERP_DASH_TOP: the month's orders of the company ranked by value. Cities: the top 10 in
// reais ("bar-chart"); products, manufacturers, customers: the top 5 as percentages of the
// month's total (knobs); sellers: the top 25 as percentages (donut, which keeps 20).
// Captions: 1 PCAPTION_PERIODO, PCAPTION_BARRAS_1, CAPTION_GRUPO_KNOB_RANKING; 2-4
// PCAPTION_KNOB_1..3; 5 PCAPTION_DONUT_1. The user is accepted for the procedure's signature.
ResultadoDash PRC_ERP_DASH_TOP(db::Database &db, int empresa, int usuario, RankingDash tipo);

struct MesFaturamento {
    QString MES_ANO; // "mm/yyyy"
    double VR_FATURAMENTO = 0;
    double PESO_LIQUIDO = 0;
    double VR_CUSTO = 0;
};
struct FaturamentoDash {
    QList<MesFaturamento> meses; // the twelve months up to the current one, oldest first
    QHash<QString, QString> legendas; // PCAPTION_AREA, PCAPTION_PERIODO, PLEGENDA_1..3
};
// PRC_ERP_DASH_VDA_PESO_CUSTO: value, net weight (QTD x PESO_LIQ) and cost of each month.
FaturamentoDash PRC_ERP_DASH_VDA_PESO_CUSTO(db::Database &db, int empresa, int usuario);

struct ResumoDash {
    QStringList caixas, legendasCaixas;     // SMALL_BOX_1..4 and captions
    QStringList barras, legendasBarras;     // PROGRESSBAR_1..3 and captions
    QHash<QString, QString> legendas;       // PCAPTION_BARRAS, PCAPTION_PROGRESSBAR
};
// PRC_ERP_DASH_TOT_FATURAMENTO: the month's total, average order, orders and customers; the
// progress bars: open, concluded and cancelled orders' values.
ResumoDash PRC_ERP_DASH_TOT_FATURAMENTO(db::Database &db, int empresa, int usuario);

} // namespace tarvo::reports
