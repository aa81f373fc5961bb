#include "framework/db/counters.h"

#include "framework/db/database.h"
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

void lockCounter(Database &db, const QString &name, const QString &key)
{
    db.exec(
        QStringLiteral("INSERT INTO TARVO_CONTADORES (NOME, CHAVE, VALOR) VALUES (?, ?, 0) "
                       "ON CONFLICT (NOME, CHAVE) DO UPDATE SET VALOR = TARVO_CONTADORES.VALOR"),
        {name, key.isNull() ? QStringLiteral("") : key});
}

} // namespace tarvo::db
