#pragma once

// The figures of the management dashboards (sales, production, cost) as the native charts
// draw them: donut slices with the remainder, the width of a chart that scrolls sideways,
// progress bars, summary boxes and the knob grid. Nothing here reads the database or draws.

#include <QList>
#include <QString>
#include <QStringList>

namespace tarvo::reports {

// A row of DESCRICAO and VALOR.
struct LinhaDash {
    QString descricao;
    double valor = 0;
    bool operator==(const LinhaDash &) const = default;
};

// A category row with two series (planned/produced, loss/consumption).
struct LinhaDashDupla {
    QString descricao;
    double a = 0;
    double b = 0;
};

// An x label and one value per series (area and line charts).
struct LinhaDashSeries {
    QString rotulo;
    QList<double> valores;
};

// The donut's slices: at most the first 20 rows and, with flag exactly "S", "Outros" with
// 100 minus their sum (5 decimals) when that is not 0. The values are percentages of a whole.
QList<LinhaDash> MontaGraficoDonut(const QList<LinhaDash> &linhas, const QString &flag);

// Width in percent of a chart whose categories scroll sideways, by its row count.
int LarguraRolagemGrafico(int linhas);

// The three progress bars: percentage of the total (4 decimals, 0 for a 0 value), the text
// "R$ 1.234" and the caption.
struct BarraProgresso {
    double percentual = 0;
    QString texto;
    QString legenda;
};
// `valores` holds PROGRESSBAR_1..3 as texts of whole numbers, `legendas` their captions.
QList<BarraProgresso> MontaBarrasProgresso(const QStringList &valores,
                                           const QStringList &legendas);

// The four summary boxes. Mode "VENDAS": boxes 1 and 2 grouped without decimals, 3 and 4 as
// they come; "PCP": 1 and 2 with three decimals, 3 as it comes, 4 without decimals (the texts
// may carry "." as decimal point); any other mode leaves the numbers empty.
struct CaixasResumo {
    QStringList numeros; // four
    QStringList textos;  // four captions
};
CaixasResumo MontaCaixasResumo(const QStringList &valores, const QStringList &legendas,
                               const QString &modo);

// One knob group's five dials, taken row by row; with fewer than five rows the remaining dials
// repeat the last row, with none the group is empty.
QList<LinhaDash> MontaGrupoKnobs(const QList<LinhaDash> &linhas);

} // namespace tarvo::reports
