/*
 * Writes a chart as text: a heading line, then one indented line per series, with no line break at
 * the end. Colours, marks and the legend are left out, so a change in them does not show.
 */
#include "framework/report/chart.h"

namespace tarvo::report {

using namespace Qt::StringLiterals;

namespace {

QString kindText(ChartKind kind)
{
    switch (kind) {
    case ChartKind::Lines:
        return u"lines"_s;
    case ChartKind::Pie:
        return u"pie"_s;
    case ChartKind::Bars:
        break;
    }
    return u"bars"_s;
}

} // namespace

QString dumpChart(const Chart &chart)
{
    QString out = chart.title + u" | "_s + kindText(chart.kind) + u" | "_s +
                  chart.categories.join(u';');
    for (const ChartSeries &s : chart.series) {
        QStringList valores;
        // Values are listed as they come, without matching their count to the categories.
        for (double v : s.values)
            valores << QString::number(v, 'f', chart.decimals);
        out += u"\n  "_s + s.name + u": "_s + valores.join(u"; "_s);
    }
    return out;
}

} // namespace tarvo::report
