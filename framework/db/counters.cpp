#include "framework/db/counters.h"

#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"

namespace tarvo::db {

qint64 nextCounterValue(Database &db, const QString &name, const QString &key, qint64 floor)
{
    // A counter without a key is stored under the empty key (the key column is NOT NULL).
    Transaction tx(db);
    const QVariant value = db.scalar(
        QStringLiteral(
            "INSERT INTO TARVO_CONTADORES (NOME, CHAVE, VALOR) VALUES (?, ?, ?) "
            "ON CONFLICT (NOME, CHAVE) DO UPDATE SET VALOR = "
            "CASE WHEN TARVO_CONTADORES.VALOR < ? THEN ? ELSE TARVO_CONTADORES.VALOR END + 1 "
            "RETURNING VALOR"),
        {name, key.isNull() ? QStringLiteral("") : key, floor + 1, floor, floor});
    tx.commit();
    return value.toLongLong();
}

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
    return last.toLongLong() - count + 1;
}

void lockCounter(Database &db, const QString &name, const QString &key)
{
    const QString counter =
        QStringLiteral("SELECT VALOR FROM TARVO_CONTADORES WHERE NOME = ? AND CHAVE = ?");
    const QVariantList row{name, key.isNull() ? QStringLiteral("") : key};
    if (lockRows(db, counter, row).next())
        return;
    // A counter's first lock creates its row. A workstation creating the same row meanwhile
    // waits on its key until this transaction ends, and then locks the row this one created.
    db.exec(QStringLiteral("INSERT INTO TARVO_CONTADORES (NOME, CHAVE, VALOR) VALUES (?, ?, 0) "
                           "ON CONFLICT (NOME, CHAVE) DO NOTHING"),
            row);
    lockRows(db, counter, row).finish();
}

} // namespace tarvo::db
