#pragma once

// The production analyses over the production records: month-by-month production and loss of
// one post in one year, and the loss statistics of each product against its post. Each gives
// its rows, the charts built from them (the same for the window and the print) and its print.

#include "production/relatorios_pcp.h"

#include "framework/db/row_set.h"
#include "framework/report/chart.h"
#include "framework/report/page_model.h"

#include <QDate>

namespace tarvo::db {
class Database;
}

namespace tarvo::production {

// One row per product of the post's records in the year: COD_PROD, PROD_DESC, UNID, JANEIRO …
// DEZEMBRO (the net quantity produced), ACUM (their total), PT_DESC, AUX_ORD, COD_POSTO,
// COD_DIV; by product. PMOD_EXB changes nothing in the rows.
db::RowSet PRC_ERP_PCP_EVOL_PROD(db::Database &db, int PCOD_EMP, int PANO, int PMOD_EXB,
                                 int PCOD_POSTO);

struct PRC_ERP_PCP_EVOL_PERDA_Args {
    int PCOD_EMP = 0;
    int PANO = 0;
    int PMOD_EXB = 0;
    int PCOD_POSTO = 0;
    int PTIPO_PROD = 0; // 0: the products' loss; 1: the inputs' loss
};
// As PRC_ERP_PCP_EVOL_PROD with the loss: the items' QTD_PERDA, or the inputs' PERDA by input.
db::RowSet PRC_ERP_PCP_EVOL_PERDA(db::Database &db, const PRC_ERP_PCP_EVOL_PERDA_Args &a);

// What tells the two evolution analyses apart.
struct EvolucaoPcp {
    bool perda = false;
    QString caption;         // ":: Evolução da Produção ::"
    QString tituloGrafico;   // "Produção mensal por produto"
    QString tituloTabela;    // the table report's title
    QString tituloRelGrafico; // the chart report's title
    // "Qtd. Total" / "Acum.": the grid's total of quantities, with three decimals.
    QString colunaTotal;
};
EvolucaoPcp EvolucaoProducao();
EvolucaoPcp EvolucaoPerda();

// One line per row titled with PROD_DESC, twelve points labelled "1" to "12", each month's
// quantity truncated to a whole number.
report::Chart GraficoEvolucao(const db::RowSet &linhas, const QString &titulo);

// The table report (a group per product) followed by the chart report; the header is read
// from row `atual`.
report::Document ImprimeEvolucao(const db::RowSet &linhas, qsizetype atual, int ano,
                                 const EvolucaoPcp &tipo, const EmissaoPcp &e);

struct PRC_ERP_PCP_EST_PERDA_Args {
    int PCOD_EMP = 0;
    int PCOD_PLANO_PROD = 0; // 0: every plan
    int PCOD_POSTO = 0;      // 0: every post
    QDate PDT_INI;
    QDate PDT_FIM;
    int PDT_ATIVO = 0;   // 1: only the records of the period
    int PORDENACAO = 0;  // 0 ascending, 1 descending
    int PORDE_POSTO = 0; // 1: by post first
    int PTIPO_ORDEN = 0; // 0 by the product's loss, 1 by the post's
    int PTIPO_PROD = 0;  // 0 products made, 1 inputs
};
// One row per plan, post and product (or input): PLANO_PRODUCAO, POSTO_TRABALHO,
// SOMA_QTD_PERDA_ACUM (the post's loss in the plan), PRODUTO, UNID, QTD_PERDA_ACUM (the
// product's), COD_PLANO_PROD, DESC_PLANO_PROD, COD_POSTO, COD_PROD, DESCRICAO,
// PERDA_MENOS_ACUM (the post's loss less the product's), PT_DESC, PLANO_PRODUTO.
db::RowSet PRC_ERP_PCP_EST_PERDA(db::Database &db, const PRC_ERP_PCP_EST_PERDA_Args &a);

// The rows divided by the points per page, rounded up; at least one row, at least one point.
int TotalPaginasGrafico(qsizetype linhas, int porPagina);
// "Perda posto de trabalho X Perda por produto (Peso Líquido)": "Perda Posto" (red) and
// "Perda Pród." (green) of the page's rows, labelled with COD_PROD.
report::Chart GraficoPerdaBarras(const db::RowSet &linhas, int pagina, int porPagina);
// "Perda posto de trabalho X Perda por produto (percentual)": the row's product against the
// rest of its post, as shares.
report::Chart GraficoPerdaPizza(const db::RowSet &linhas, qsizetype linha);
// The list report, then the chart report of every row's post loss and the post's loss less the
// product's; "Tipo de Ordenação :" by `porPosto`.
report::Document ImprimeEstatisticasPerda(const db::RowSet &linhas, bool porPosto,
                                          const QString &posto, const EmissaoPcp &e);

} // namespace tarvo::production
