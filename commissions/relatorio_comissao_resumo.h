#pragma once

// The print of the commission summaries V and VI: per seller and percentage the sales and the
// commission, one group per seller; the all-sellers layout closes each group with its sums.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace tarvo::commissions {

struct ImpressaoResumo {
    bool faturamento = false; // VI
    bool todosVendedores = true;
    QDate inicio, fim;
    QDateTime emissao;
    QString vendedor, tipoConsulta, filial, tipoData; // the filters' texts
};

report::Document ImprimeComissaoResumo(const db::RowSet &rows, const ImpressaoResumo &p);

} // namespace tarvo::commissions
