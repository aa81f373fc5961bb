#pragma once

// What the receivables reports share: the routines' date parameters and the laying out of a
// routine's rows.

#include "framework/db/row_set.h"
#include "framework/report/band_report.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>

namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

// A date the windows pass as "yyyy-mm-dd" text (or as a date); invalid when empty.
QDate DataParametro(const QVariant &value);

// " AND <column> IN (sellers of the user's supervisors)" for a user whose HABVISSUPER is "S",
// with its values; empty otherwise.
struct CondicaoSql {
    QString sql;
    QVariantList values;
};
CondicaoSql CondicaoVisibilidadeSupervisor(const QString &sellerColumn, int company, int user,
                                           const QString &habVisSuper);

// Before a report that joins the company's titles to their customers (TCLIENTES) by the plain
// key: the customers' statistics gathered where they never were, outside a transaction only
// (db::gatherMissingStatistics). Never analysed, PostgreSQL takes the company's customers for a
// handful and reads them all once per title; the customer's company written as an expression
// (db::customerCompany) instead misleads it once analysed, since it then estimates the company's
// customers at a two-hundredth and walks every title of each one.
void EstatisticasDosClientes(db::Database &db);

// Lays the rows out in order; `extra` adds computed fields to each row.
report::Document RodaRelatorio(const report::BandReport &report, const db::RowSet &rows,
                               const std::function<void(report::Row &)> &extra = {});

} // namespace tarvo::receivables
