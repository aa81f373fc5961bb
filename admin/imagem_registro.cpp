/*
 * Flattens one locked row into a line of text for the audit log, column by column in the
 * statement's order.
 */
#include "admin/imagem_registro.h"

#include "framework/app/audit_log.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace tarvo::admin {

QString ImagemRegistroTravado(db::Database &db, const QString &sql, const QVariantList &params)
{
    QSqlQuery q = db::lockRows(db, sql, params);
    if (!q.next())
        return {};
    QString image;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i) {
        // Upper case comes first, so the secret test and the trail see one spelling.
        const QString coluna = r.fieldName(i).toUpper();
        // Secret columns never reach the trail.
        if (app::colunaSecreta(coluna))
            continue;
        const QVariant v = q.value(i);
        // A null value gives "COLUNA: |", the same as an empty text.
        image += coluna + QStringLiteral(": ") + (v.isNull() ? QString() : v.toString()) +
                 QStringLiteral("|");
    }
    return image;
}

} // namespace tarvo::admin
