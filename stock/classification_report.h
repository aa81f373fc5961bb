#pragma once

// The print of a classification control: its header (number, status, creation, and for a
// processed control who processed it and when), one group per movement ("NEGATIVA",
// "POSITIVA") listing the products with their branch and quantity, and the total quantity
// moved. A4 portrait, 6.35 mm margins, under the common header (system title, issue date and
// time, page number).

#include "framework/db/row_set.h"
#include "framework/report/band_report.h"

#include <QDateTime>
#include <QString>

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::stock {

// PRC_ERP_CONS_CLASSIFPROD for the company's control.
db::RowSet ConsultaImpressaoClassificacao(db::Database &db, int company, int codControle);

// The header line of a processed control, "POR " + user + " EM " + date and time; empty for
// a control not processed (the line is hidden).
QString LinhaProcessamentoClassificacao(const QString &status, const QString &usuarioAlt,
                                        const QDateTime &dataAlt);

// The layout, its header filled from the routine's first row.
report::BandReport LayoutClassificacao(const db::RowSet &rows, const QDateTime &emissao);

// The print laid out over the routine's rows, in their order.
report::Document ImprimeClassificacao(const db::RowSet &rows, const QDateTime &emissao);

} // namespace tarvo::stock
