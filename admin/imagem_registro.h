#pragma once

// The audit trail's picture of one stored row ("COLUNA: valor|" for each column), read under
// the row's lock so that the picture is the row the change replaces.

#include <QString>
#include <QVariantList>

namespace tarvo::db {
class Database;
}

namespace tarvo::admin {

// The picture of the first row the statement selects, locked; empty when there is none.
QString ImagemRegistroTravado(db::Database &db, const QString &sql, const QVariantList &params);

} // namespace tarvo::admin
