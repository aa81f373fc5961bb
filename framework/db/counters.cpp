/*
 * Hands out and raises integer counters kept in two places: rows of TARVO_CONTADORES found by name
 * and key, or a column of a table the schema declares. The next-value functions for
 * TARVO_CONTADORES do their work in one upsert inside a Transaction they open and commit
 * themselves. Raising a counter, or advancing one in a column, needs the caller's transaction: the
 * row is locked, created if absent, read, and only then written. In TARVO_CONTADORES a null key
 * and an empty key mean the same counter.
 */
#include "framework/db/counters.h"

#include "framework/core/errors.h"

#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/row_set.h"
#include "framework/db/schema.h"
#include "framework/db/transaction.h"
#include "framework/db/value_slices.h"

#include <QSqlQuery>

#include <algorithm>

namespace tarvo::db {

// The upsert reads and advances the row in one statement, so two sessions cannot be given the same
// number. With floor 10, a stored 7 gives 11, a stored 12 gives 13, and a new counter starts at
// 11.
qint64 nextCounterValue(Database &db, const QString &name, const QString &key, qint64 floor)
{
    // A counter without a key is stored under the empty key (the key column is NOT NULL). A
    // document's number is taken once per document: the write goes straight to the engine.
    Transaction tx(db);
    const RowSet value = db.writeReturning(
        QStringLiteral(
            "INSERT INTO TARVO_CONTADORES (NOME, CHAVE, VALOR) VALUES (?, ?, ?) "
            "ON CONFLICT (NOME, CHAVE) DO UPDATE SET VALOR = "
            "CASE WHEN TARVO_CONTADORES.VALOR < ? THEN ? ELSE TARVO_CONTADORES.VALOR END + 1 "
            "RETURNING VALOR"),
        {name, key.isNull() ? QStringLiteral("") : key, floor + 1, floor, floor});
    tx.commit();
    return value.rows.isEmpty() ? 0 : value.rows.front().value(0).toLongLong();
}

// floorSql is placed in the statement as SQL text, not bound. It must yield a single value and
// hold no placeholders, since only name and key are bound. An empty or NULL result counts as 0. If
// it yields 20, a stored 15 becomes 21 and a stored 30 becomes 31.
qint64 nextCounterValueAboveQuery(Database &db, const QString &name, const QString &key,
                                  const QString &floorSql)
{
    // The new row starts at floor + 1; an existing one goes to max(its value, floor) + 1, the
    // floor being the inserted value less one.
    Transaction tx(db);
    const QVariant value = db.scalar(
        QStringLiteral("INSERT INTO TARVO_CONTADORES (NOME, CHAVE, VALOR) VALUES (?, ?, "
                       "COALESCE((%1), 0) + 1) ON CONFLICT (NOME, CHAVE) DO UPDATE SET VALOR = "
                       "CASE WHEN TARVO_CONTADORES.VALOR < EXCLUDED.VALOR - 1 "
                       "THEN EXCLUDED.VALOR - 1 ELSE TARVO_CONTADORES.VALOR END + 1 "
                       "RETURNING VALOR")
            .arg(floorSql),
        {name, key.isNull() ? QStringLiteral("") : key});
    tx.commit();
    return value.toLongLong();
}

// Reserves a run of count consecutive numbers and returns the first; the row keeps the last. A
// stored 7 with floor 0 and count 3 becomes 10, and the caller owns 8, 9 and 10.
qint64 nextCounterValues(Database &db, const QString &name, const QString &key, qint64 count,
                         qint64 floor)
{
    Transaction tx(db);
    const QVariant last = db.scalar(
        QStringLiteral(
            "INSERT INTO TARVO_CONTADORES (NOME, CHAVE, VALOR) VALUES (?, ?, ?) "
            "ON CONFLICT (NOME, CHAVE) DO UPDATE SET VALOR = "
            "CASE WHEN TARVO_CONTADORES.VALOR < ? THEN ? ELSE TARVO_CONTADORES.VALOR END + ? "
            "RETURNING VALOR"),
        {name, key.isNull() ? QStringLiteral("") : key, floor + count, floor, floor, count});
    tx.commit();
    // The statement returns the last number of the run: 10 - 3 + 1 = 8.
    return last.toLongLong() - count + 1;
}

void lockCounter(Database &db, const QString &name, const QString &key)
{
    const QString counter =
        QStringLiteral("SELECT VALOR FROM TARVO_CONTADORES WHERE NOME = ? AND CHAVE = ?");
    const QVariantList row{name, key.isNull() ? QStringLiteral("") : key};
    if (!lockedRows(db, counter, row).rows.isEmpty())
        return;
    // A counter's first lock creates its row. A workstation creating the same row meanwhile
    // waits on its key until this transaction ends, and then locks the row this one created.
    db.exec(QStringLiteral("INSERT INTO TARVO_CONTADORES (NOME, CHAVE, VALOR) VALUES (?, ?, 0) "
                           "ON CONFLICT (NOME, CHAVE) DO NOTHING"),
            row);
    // The insert leaves a row made by another session unlocked when it does nothing, so the lock
    // is asked for again.
    lockRows(db, counter, row).finish();
}

namespace {

// The condition is kept apart from the select so that the UPDATE can address the very row that was
// locked, with the same key values in the same order.
struct ColumnCounter {
    QString select;
    QString where;
};

// The names become SQL text: only what a schema declares is taken.
ColumnCounter declaredColumnCounter(const QString &table, const QString &column,
                                    const QStringList &keyColumns, const QVariantList &key)
{
    const TableDef *declared = findTable(table);
    if (!declared || !declared->column(column) || keyColumns.isEmpty() ||
        keyColumns.size() != key.size())
        throw Error(QStringLiteral("Contador %1.%2 não declarado.").arg(table, column));
    QStringList conditions;
    for (const QString &k : keyColumns) {
        if (!declared->column(k))
            throw Error(QStringLiteral("Contador %1.%2 não declarado.").arg(table, column));
        conditions << k + QStringLiteral(" = ?");
    }
    const QString where = conditions.join(QStringLiteral(" AND "));
    // Key columns A and B give "A = ? AND B = ?", so the values must be bound in the order of
    // keyColumns.
    return {QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(column, table, where), where};
}

// A row lock lasts only as long as its transaction. Without one, another session could change the
// counter between the read and the write.
void requireTransaction(Database &db, const QString &counter)
{
    if (!db.inTransaction())
        throw Error(QStringLiteral("O contador %1 só pode ser alterado dentro de uma transação.")
                        .arg(counter));
}

} // namespace

// Reads without locking or creating the row, so the number may be outdated at once unless the
// caller holds the lock. A null result counts as 0 before the floor applies.
qint64 counterValue(Database &db, const QString &name, const QString &key, qint64 floor)
{
    const QVariant stored = db.scalar(
        QStringLiteral("SELECT VALOR FROM TARVO_CONTADORES WHERE NOME = ? AND CHAVE = ?"),
        {name, key.isNull() ? QStringLiteral("") : key});
    return std::max(stored.toLongLong(), floor);
}

// Returns the value held before the call, not the new one. With 5 stored and floor 10, a value of
// 8 writes nothing and a value of 12 is stored; both calls return 10.
qint64 raiseCounter(Database &db, const QString &name, const QString &key, qint64 value,
                    qint64 floor)
{
    requireTransaction(db, name);
    // Locked before it is read, so the comparison below still holds when the UPDATE runs.
    lockCounter(db, name, key);
    const qint64 held = counterValue(db, name, key, floor);
    if (value > held)
        db.exec(QStringLiteral("UPDATE TARVO_CONTADORES SET VALOR = ? WHERE NOME = ? AND CHAVE = ?"),
                {value, name, key.isNull() ? QStringLiteral("") : key});
    return held;
}

qint64 columnCounterValue(Database &db, const QString &table, const QString &column,
                          const QStringList &keyColumns, const QVariantList &key)
{
    const ColumnCounter c = declaredColumnCounter(table, column, keyColumns, key);
    return db.scalar(c.select, key).toLongLong();
}

// Like raiseCounter, it never lowers the counter and returns the earlier value, but there is no
// floor. A missing row is inserted with its key columns alone, so the others must accept their
// defaults.
qint64 raiseColumnCounter(Database &db, const QString &table, const QString &column,
                          const QStringList &keyColumns, const QVariantList &key, qint64 value)
{
    requireTransaction(db, column);
    const ColumnCounter c = declaredColumnCounter(table, column, keyColumns, key);
    QSqlQuery row = lockRows(db, c.select, key);
    if (!row.next()) {
        db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT DO NOTHING")
                    .arg(table, keyColumns.join(QStringLiteral(", ")),
                         placeholderList(keyColumns.size())),
                key);
        row = lockRows(db, c.select, key);
        // The insert also does nothing on a conflict with another unique constraint, so the row
        // for this key may still be absent.
        if (!row.next())
            throw Error(QStringLiteral("Contador %1.%2 sem registro.").arg(table, column));
    }
    const qint64 held = row.value(0).toLongLong();
    row.finish();
    if (value > held) {
        // The new value comes first, for SET, followed by the key values for WHERE.
        QVariantList params{value};
        params << key;
        db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3").arg(table, column, c.where),
                params);
    }
    return held;
}

// Unlike the raise, this writes on every call and returns the new number: a stored 41 gives 42
// with floor 0 and 101 with floor 100.
qint64 nextColumnCounterValue(Database &db, const QString &table, const QString &column,
                              const QStringList &keyColumns, const QVariantList &key,
                              qint64 floor)
{
    if (!db.inTransaction())
        throw Error(QStringLiteral("O contador %1 só pode ser avançado dentro de uma transação.")
                        .arg(column));
    // The names become SQL text: only what a schema declares is taken.
    const TableDef *declared = findTable(table);
    // An empty key is refused because the WHERE would have no condition to pick one row.
    if (!declared || !declared->column(column) || keyColumns.isEmpty() ||
        keyColumns.size() != key.size())
        throw Error(QStringLiteral("Contador %1.%2 não declarado.").arg(table, column));
    QStringList conditions;
    for (const QString &k : keyColumns) {
        if (!declared->column(k))
            throw Error(QStringLiteral("Contador %1.%2 não declarado.").arg(table, column));
        conditions << k + QStringLiteral(" = ?");
    }
    const QString where = conditions.join(QStringLiteral(" AND "));
    const QString select = QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(column, table, where);
    QSqlQuery row = lockRows(db, select, key);
    if (!row.next()) {
        // A workstation creating the same row meanwhile waits on its key until this
        // transaction ends, and then locks the row this one created.
        db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT DO NOTHING")
                    .arg(table, keyColumns.join(QStringLiteral(", ")),
                         placeholderList(keyColumns.size())),
                key);
        row = lockRows(db, select, key);
        if (!row.next())
            throw Error(QStringLiteral("Contador %1.%2 sem registro.").arg(table, column));
    }
    const qint64 next = std::max(row.value(0).toLongLong(), floor) + 1;
    row.finish();
    QVariantList params{next};
    params << key;
    db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3").arg(table, column, where), params);
    return next;
}

// Drops from row the counters still equal to what was read, so that saving the result does not put
// an old number over one advanced meanwhile. If 105 was read, 105 is dropped and 200 is kept.
QVariantMap withoutCountersAsRead(const QVariantMap &row, const QVariantMap &read,
                                  const QStringList &counters)
{
    // Compared as text: an edit gives back a typed "105" for the 105 it was shown.
    const auto same = [](const QVariant &a, const QVariant &b) {
        // Decided before the text comparison, where a null and an empty text would look alike.
        if (a.isNull() || b.isNull())
            return a.isNull() == b.isNull();
        return a.toString().trimmed() == b.toString().trimmed();
    };
    QVariantMap kept = row;
    for (const QString &counter : counters)
        if (read.contains(counter) && kept.contains(counter) &&
            same(kept.value(counter), read.value(counter)))
            kept.remove(counter);
    return kept;
}

} // namespace tarvo::db
