#include "framework/db/row_lock.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"

namespace tarvo::db {

QSqlQuery lockRows(Database &db, const QString &select, const QVariantList &params)
{
    if (!db.inTransaction())
        throw Error(QStringLiteral("O bloqueio de registros só pode ser feito dentro de uma "
                                   "transação."));
    return db.exec(db.dialect().lockRowsSql(select), params);
}

} // namespace tarvo::db
