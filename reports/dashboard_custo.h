#pragma once

// The cost dashboard's routines over the month's appropriated costs (CT_CUSTO_APROP_DOC) of the
// current company: the shares of each cost component of a product, a class or the whole
// branch, gross (every component) or net (the production components: materials, direct and
// indirect labour, indirect expenses), and the year's cost by month. Branch 0 is every branch.
// Every value is bound.

#include "reports/dashboard_vendas.h"

#include <QDate>

namespace tarvo::db {
class Database;
}

namespace tarvo::reports {

enum class EscopoCusto { Produto, Classe, Total };

// PRC_ERP_DASH_CUSTO_DONUT_{PROD,CLASSE,TOT}_{BRUT,LIQ}: DESCRICAO, VALOR (percent of the
// components' sum, 2 decimals; no rows when it is 0). `chave` is the product or class code
// (ignored for the total). Captions PCAPTION, PCAPTION_PERIODO and, gross only, PCAPTION_PROD
// or PCAPTION_CLASSE.
ResultadoDash PRC_ERP_DASH_CUSTO_DONUT(db::Database &db, int empresa, int filial,
                                       const QString &mesAno, EscopoCusto escopo, bool bruto,
                                       int chave);

// PRC_ERP_DASH_CUSTO_ANUAL: January to the month of its year, one row per month with the net
// and gross production cost for mode "A", one of them for "L" or "B". Captions PCAPTION_AREA,
// PCAPTION_PERIODO.
struct AnualCusto {
    QList<LinhaDashSeries> meses;
    QHash<QString, QString> legendas;
};
AnualCusto PRC_ERP_DASH_CUSTO_ANUAL(db::Database &db, int empresa, int filial,
                                    const QString &mesAno, const QString &modo);

// The months of the filter: the current month, then every month with cost documents, newest
// first ("mm/yyyy").
QStringList MesesDashCusto(db::Database &db, int empresa, const QDate &hoje);
// Branches with appropriated costs: "000-TODAS" first, then "001-MATRIZ" ... A user whose
// HABVISFIL is "S" gets only his branches of TUSUARIOS_VISFILIAL, and "000-TODAS" only when
// they are every branch with costs.
QStringList FiliaisDashCusto(db::Database &db, int empresa, int usuario);
// "Não há dados a serem exibidos para filial selecionada." when the branch (0: any) has no
// appropriated cost; empty otherwise.
QString ValidaFilialDashCusto(db::Database &db, int empresa, int filial);
// The class of a product (0 when it has none).
int ClasseDoProduto(db::Database &db, int empresa, int produto);

} // namespace tarvo::reports
