#pragma once

// The one way to lock rows before a read-then-write: a routine that reads a balance, a counter,
// a status or a total and then writes what depends on it calls lockRows first, inside the
// transaction that writes, so that no other workstation can change what it read before it
// commits. (A write that can say its condition in its own WHERE needs no lock: it updates
// conditionally and counts the rows it changed.)
//
//     Transaction tx(db);
//     QSqlQuery row = lockRows(db, "SELECT SALDO FROM CONTA WHERE COD_EMP = ? AND CONTA = ?",
//                              {company, account});
//     … read row, decide, write …
//     tx.commit();
//
// PostgreSQL locks the rows the statement returns (SELECT … FOR UPDATE): another workstation's
// lockRows of any of them waits until this transaction ends, then reads what it committed.
// SQLite has no row locks: its transactions begin with the database's write lock (BEGIN
// IMMEDIATE), which already keeps every other writer out, so the statement simply runs.
// Either way the lock lasts until the caller's transaction commits or rolls back.

#include <QSqlQuery>
#include <QString>
#include <QVariantList>

namespace tarvo::db {

class Database;
struct RowSet;

// Runs `select` with its values bound and locks the rows it returns; the rows come back to be
// read. `select` names the rows of one table (no aggregate, DISTINCT, GROUP BY or UNION, which
// PostgreSQL cannot lock), with no locking clause of its own. Throws tarvo::Error when no
// transaction is open: a lock outside one would end with the statement and protect nothing.
QSqlQuery lockRows(Database &db, const QString &select, const QVariantList &params = {});

// As lockRows, with the rows read whole (Database::rows), for a caller that reads them all.
RowSet lockedRows(Database &db, const QString &select, const QVariantList &params);

} // namespace tarvo::db
