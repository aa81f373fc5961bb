#pragma once

// The audit image of rows read by a statement, for the registers whose audit rows are written
// inside their save transaction: one "NAME: value|" entry per column, rows one after another.

#include <QString>
#include <QVariantList>

namespace tarvo::db {
class Database;
}

namespace tarvo::commissions {

QString imagemDasLinhas(db::Database &db, const QString &select, const QVariantList &params);

} // namespace tarvo::commissions
