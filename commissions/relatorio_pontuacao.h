#pragma once

// The print of the points earned in a period ("Posição por Produto"): one line per product or
// seller with the points per unit, per conversion factor and per standard box, and the totals.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDateTime>
#include <QString>

namespace tarvo::commissions {

struct ImpressaoPontuacao {
    QString inicio, fim;   // the period's texts as the date fields show them
    QString tipoMovimento; // the list text
    QDateTime emissao;
};

report::Document ImprimePosicaoPontuacao(const db::RowSet &rows, const ImpressaoPontuacao &p);

} // namespace tarvo::commissions
