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

struct PRC_ERP_PCP_PLANO_PROD_REALIZADA_Args {
    int PCOD_EMP = 0;
    int PCOD_PLANO_PROD = 0; // 0: every plan
    int PCOD_POSTO = 0;      // 0: every post
    int PTIPO_ORDEN = 0;     // 0 by "% Atingido", 1 by the quantity produced
    int PORDENACAO = 0;      // 0 ascending, 1 descending
    int PDT_ATIVO = 0;       // 1: only the records of the period
    QDate PDT_INI;
    QDate PDT_FIM;
};
// One row per plan, post and product: POSTO_TRAB, COD_PROD, DESC_PROD, UNID, QTD_PRODUZIR (the
// plan's quantity to produce), QTD_PRODUZIDA (the records' net quantity), DIF, PERC_ATINGIDO,
// QTD_FORMULAS, PESO_LIQ, PLANO_PROD, COD_PLANO_PROD, COD_POSTO, PERC_REST. A product of the
// plan not yet produced has no post (and is left out when a post is asked); a product produced
// at two posts has a row at each, both with the plan's quantity.
db::RowSet PRC_ERP_PCP_PLANO_PROD_REALIZADA(db::Database &db,
                                            const PRC_ERP_PCP_PLANO_PROD_REALIZADA_Args &a);

// "Produtos por Previsão/Realizado": "Previsão" (red) and "Realizado" (green) of the page's
// rows, labelled with COD_PROD.
report::Chart GraficoPlanoProdutos(const db::RowSet &linhas, int pagina, int porPagina);
// "% Produzido por Produto": the row's remaining and achieved percentages.
report::Chart GraficoPlanoPizza(const db::RowSet &linhas, qsizetype linha);
// The totals of every row: net weights summed in units of 0.0001, the averages of the whole
// percentages.
struct TotaisPlanoProduzido {
    double pesoPrevisto = 0;
    double pesoRealizado = 0;
    double mediaRestante = 0;
    double mediaAtingida = 0;
};
TotaisPlanoProduzido TotalizaPlanoProduzido(const db::RowSet &linhas);
// "Total Produzido (Peso Líquido)": one pair of bars "Todos os produtos".
report::Chart GraficoPlanoTotal(const TotaisPlanoProduzido &t);
// "% Produzido Total": the average remaining and achieved percentages.
report::Chart GraficoPlanoPizzaTotal(const TotaisPlanoProduzido &t);

// What heads the plan versus produced print.
struct CabecalhoPlanoProduzido {
    QString plano;
    QString posto;
    bool porQuantidade = false; // "Qtd Produzida", else "% Atingido"
    bool comPeriodo = false;
    QDate de;
    QDate ate;
};
// The list, then the charts report of every row and the pie "% Total Produzido".
report::Document ImprimePlanoProduzido(const db::RowSet &linhas, const CabecalhoPlanoProduzido &c,
                                       const EmissaoPcp &e);

} // namespace tarvo::production
