/*
 * Turns a chart's largest value into a value axis running from 0 in whole steps.
 */
#include "reports/ui/eixo_inteiro.h"

#include <QValueAxis>

#include <algorithm>

namespace tarvo::reports {

void EscalaInteira(QValueAxis *eixo, int maximo)
{
    // Both divisions round up: for 37, passo is 4, topo 40 and there are 11 ticks. For 0, passo
    // and topo are both 1, so the range never collapses.
    const int passo = std::max(1, (maximo + 9) / 10);
    const int topo = std::max(1, (maximo + passo - 1) / passo) * passo;
    eixo->setRange(0, topo);
    eixo->setTickCount(topo / passo + 1);
    eixo->setLabelFormat(QStringLiteral("%d"));
}

} // namespace tarvo::reports
