#include "commissions/imagem_auditoria.h"

#include "framework/app/audit_log.h"
#include "framework/db/database.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace tarvo::commissions {

using namespace Qt::StringLiterals;

QString imagemDasLinhas(db::Database &db, const QString &select, const QVariantList &params)
{
    QString imagem;
    QSqlQuery q = db.exec(select, params);
    while (q.next()) {
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i) {
            const QString nome = r.fieldName(i).toUpper();
            if (app::colunaSecreta(nome))
                continue;
            const QVariant v = q.value(i);
            imagem += nome + u": "_s + (v.isNull() ? QString() : v.toString()) + u"|"_s;
        }
    }
    return imagem;
}

} // namespace tarvo::commissions
