#pragma once

// A chart as data: what a report page or a window draws. The drawing (Qt Charts) lives in
// framework/report/ui; a page keeps the data so its dump shows the series.

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

namespace tarvo::report {

enum class ChartKind { Lines, Bars, Pie };

struct ChartSeries {
    QString name;
    QColor colour; // invalid: the chart's own colour
    // One value per category of the chart.
    QList<double> values;
};

struct Chart {
    ChartKind kind = ChartKind::Bars;
    QString title;
    // The points' labels, shared by every series (a pie: its slices).
    QStringList categories;
    QList<ChartSeries> series;
    bool valueMarks = true;
    bool legend = true;
    // Pies: the marks show each slice's share ("##0.## %") instead of its value.
    bool percentMarks = false;
    int decimals = 0; // of the value marks
};

// "Produção mensal por produto | lines | 1;2;3" and one line per series "  Açúcar: 0; 12; 0".
QString dumpChart(const Chart &chart);

} // namespace tarvo::report
