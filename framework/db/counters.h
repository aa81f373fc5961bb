#pragma once

// Atomic counters for codes and numbers that two workstations must never share. The
// increment is one statement on a locked row, inside the caller's transaction when one is open,
// so a rolled-back save gives its number back.

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace tarvo::db {

class Database;

// The next value of the counter `name` for `key` (e.g. the company and branch), 1 for the
// first call. `floor`: the counter never returns less than floor + 1 (used to start above
// codes that already exist).
qint64 nextCounterValue(Database &db, const QString &name, const QString &key = QString(),
                        qint64 floor = 0);

// nextCounterValue with the floor worked out by `floorSql`, a statement of one value (null
// counts as 0) run inside the same statement as the increment: for a floor read after the
// caller locked the counter (lockCounter), one statement instead of two. `floorSql` is built
// from declared names only; it takes no bound values.
qint64 nextCounterValueAboveQuery(Database &db, const QString &name, const QString &key,
                                  const QString &floorSql);

// The first of `count` consecutive values of the counter, taken in one statement: what `count`
// calls of nextCounterValue would return, in the same order.
qint64 nextCounterValues(Database &db, const QString &name, const QString &key, qint64 count,
                         qint64 floor = 0);

// Locks the row of the counter `name` for `key` (creating it at 0) through lockRows until the
// caller's transaction ends, without moving it: what a routine reads after this call cannot
// change under another workstation that takes the same lock. For work that has no row of its own
// to lock, such as the largest code of a table plus one. Throws tarvo::Error outside a
// transaction, as lockRows does.
void lockCounter(Database &db, const QString &name, const QString &key = QString());

// The next value of a counter kept as a column of a parameters row, such as the company's
// TPARAMETROS.COD_BAIXA_CB: the stored value plus one (null counts as 0), written back. The row is
// the one of `table` whose `keyColumns` hold `key`. It is locked through lockRows and updated
// once, inside the caller's transaction, so two workstations never share a value and a rolled
// back write gives its value back. `floor`: never less than floor + 1 (to start above numbers
// already written). A missing row is created with its key alone and the counter at 0. Table and
// columns must be declared by the registered schemas. Throws tarvo::Error outside a transaction
// (a counter that commits on its own could hand out a number its caller then rolls back) and
// for names no schema declares. Every counter kept in such a column is advanced through here.
qint64 nextColumnCounterValue(Database &db, const QString &table, const QString &column,
                              const QStringList &keyColumns, const QVariantList &key,
                              qint64 floor = 0);

// The administrator's setting of a counter: what it holds now (the last value handed out, 0 for
// none; never less than `floor`) and raising it. raise… locks the counter as the draws do, inside
// the caller's transaction (throws tarvo::Error outside one), and returns the value it held; it
// writes only when `value` is above that value, so a counter never goes back (the caller
// refuses a lower value with its own message).
qint64 counterValue(Database &db, const QString &name, const QString &key, qint64 floor = 0);
qint64 raiseCounter(Database &db, const QString &name, const QString &key, qint64 value,
                    qint64 floor = 0);
qint64 columnCounterValue(Database &db, const QString &table, const QString &column,
                          const QStringList &keyColumns, const QVariantList &key);
qint64 raiseColumnCounter(Database &db, const QString &table, const QString &column,
                          const QStringList &keyColumns, const QVariantList &key, qint64 value);

// The save of a register row that shows counters the rules advance (an invoice series' last
// number, a wallet's next nosso número): `row` without each of `counters` that still holds what
// the editor read (`read`). Numbers handed out while the editor was open moved the stored counter
// on, and writing back what was read would hand them out again. A counter typed anew stays in
// the row, to be written as the administrator's setting; so does one `read` lacks.
QVariantMap withoutCountersAsRead(const QVariantMap &row, const QVariantMap &read,
                                  const QStringList &counters);

} // namespace tarvo::db
