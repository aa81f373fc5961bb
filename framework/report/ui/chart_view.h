#pragma once

// Charts on Qt Charts from their data (framework/report/chart.h): the same data build the
// window's chart and the printed page's image.

#include "framework/report/page_model.h"

#include <QSize>

class QWidget;

QT_BEGIN_NAMESPACE
class QChart;
class QChartView;
QT_END_NAMESPACE

namespace tarvo::report {

// A chart view as the program's charts look: numbers in the Brazilian form, small margins,
// square corners, antialiased.
QChartView *newChartView(const QString &objectName, QWidget *parent);

// Replaces what `chart` shows by `data`: lines with value marks and a line width of 2, bars,
// or a pie; categories on the axis (the pie's slices), the legend at the bottom.
void buildChart(QChart *chart, const Chart &data);

// The chart drawn into an image of `pixels`.
QImage drawChart(const Chart &data, QSize pixels);

// A page element of the chart at that place, its image drawn.
Element chartElement(const Chart &data, double xMm, double yMm, double widthMm, double heightMm);

// Draws the image of every chart element still without one.
void drawCharts(Document &document);

} // namespace tarvo::report
