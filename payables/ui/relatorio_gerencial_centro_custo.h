#pragma once

// The printed management report by cost centre: month then centre, centre then month, and the
// chart page.

#include "framework/db/row_set.h"
#include "framework/report/chart.h"
#include "framework/report/page_model.h"

#include <QDateTime>

#include <optional>

namespace tarvo::payables {

// The header lines, as the window's filters read.
struct ImpressaoGerencial {
    QString empresa;
    QDateTime emissao;
    QString filial;
    QString centros;
    QString titulos;
    QString regime;
    QDate inicio;
    QDate fim;
    QDate inicioComparacao;
    QDate fimComparacao;
};

// "Gerencial por Centro de Custo: Mês/Centro de Custo": a group per PERIODO ("MES ANO"),
// "Total" per month and "TOTAL GERAl :" with the sums of VR_TOTAL and VR_COMPARADO and the
// average of PERC_COMPARATIVO.
report::Document ImprimeGerencialMesCentro(const db::RowSet &linhas, const ImpressaoGerencial &p);

// "Gerencial por Centro de Custo: Centro de Custo/Mês": a group per CENTRO_CUSTO, "Total mês:"
// and "TOTAL GERAL :". With a free comparison (`comparadoLivre` given: the per-month result's
// last VR_COMPARADO) a centre's comparison figure is its last row's and the grand total's
// that value, in place of sums.
report::Document ImprimeGerencialCentroMes(const db::RowSet &linhas, const ImpressaoGerencial &p,
                                           std::optional<double> comparadoLivre);

// "Gerencial por Centro de Custo: Análise por Gráficos" on a landscape page: the bars and the
// pie side by side, the line chart under them.
report::Document ImprimeGraficosGerencial(const report::Chart &barras, const report::Chart &pizza,
                                          const report::Chart &linhas, const ImpressaoGerencial &p);

} // namespace tarvo::payables
