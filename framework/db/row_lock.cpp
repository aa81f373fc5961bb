/*
 * Runs a select in the dialect's locking form on the caller's connection, once an open transaction
 * is confirmed; the two entry points differ in returning a query or rows already read.
 */
#include "framework/db/row_lock.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"

namespace tarvo::db {

namespace {

void refuseOutsideTransaction(const Database &db)
{
    if (!db.inTransaction())
        throw Error(QStringLiteral("O bloqueio de registros só pode ser feito dentro de uma "
                                   "transação."));
}

} // namespace

QSqlQuery lockRows(Database &db, const QString &select, const QVariantList &params)
{
    // Comes first, so a refused call sends no statement.
    refuseOutsideTransaction(db);
    return db.exec(db.dialect().lockRowsSql(select), params);
}

RowSet lockedRows(Database &db, const QString &select, const QVariantList &params)
{
    refuseOutsideTransaction(db);
    return db.rows(db.dialect().lockRowsSql(select), params);
}

} // namespace tarvo::db
