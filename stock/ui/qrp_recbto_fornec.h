#pragma once

// The supplier receipts report: the rows of SP_ERP_CONS_RECBTO_POR_FORNEC grouped by product,
// each group closed by the average unit value and the sums of quantity, value and gross
// weight, and the whole report by "Total Geral". A4 portrait.

#include "framework/db/row_set.h"
#include "framework/report/band_report.h"

#include <QDate>
#include <QString>

namespace tarvo::stock {

struct RecbtoFornecLabels {
    QString empresa;    // ":: " + corporate name + "::"
    QString fornecedor; // code + "-" + trade name
    QString periodo;    // "de dd/mm/yyyy até dd/mm/yyyy"
    QDate impressao;    // print date
};

// The report title, also the preview's.
QString RecbtoFornecTitulo(); // ":: Recebimento por Fornecedor ::"

// The layout, with the labels in its page header.
report::BandReport TqrpRecbtoFornec(const RecbtoFornecLabels &labels);

// The report laid out over the routine's rows (in their order).
report::Document ImprimeRecbtoFornec(const db::RowSet &rows, const RecbtoFornecLabels &labels);

} // namespace tarvo::stock
