#pragma once

// A chart's value scale in whole steps: at most ten steps of a whole number from 0 past the
// largest value, so counts never read as fractions.

QT_BEGIN_NAMESPACE
class QValueAxis;
QT_END_NAMESPACE

namespace tarvo::reports {

void EscalaInteira(QValueAxis *eixo, int maximo);

} // namespace tarvo::reports
