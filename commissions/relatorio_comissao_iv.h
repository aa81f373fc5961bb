#pragma once

// The print of the commission report IV (on invoicing): one seller's orders with their
// commission lines and the totals; after a settlement the date it was settled and the
// signature line. "Vlr. Total Com." sums every line of each order.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace tarvo::commissions {

struct ImpressaoComissaoIV {
    QDate inicio, fim;
    QDateTime emissao;
    QString vendedor, tipoConsulta, tipoData; // the filters' texts
    bool porEntrega = false;
    std::optional<QDate> baixadoEm; // the settlement's date, after a settlement
};

report::Document ImprimeComissaoIV(const db::RowSet &rows, const ImpressaoComissaoIV &p);

} // namespace tarvo::commissions
