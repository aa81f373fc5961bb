#include "treasury/alineas.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QSqlQuery>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

namespace {

const QString kCodigoRepetido = u"Há um registro com este mesmo código, por favor, insira um novo"
                                " código para este registro."_s;

} // namespace

QString Alinea::texto() const
{
    return u"%1 | %2"_s.arg(codAlinea).arg(descricao.trimmed());
}

void GravaAlinea(db::Database &db, const Alinea &a, bool nova)
{
    if (a.codAlinea <= 0)
        throw Error(u"Insira um código válido!"_s);
    if (a.descricao.size() > 250)
        throw Error(u"O campo Descrição aceita no máximo 250 caracteres."_s);
    try {
        db::runWithRetries(db, [&] {
            db::Transaction tx(db);
            if (nova) {
                if (!db.scalar(u"SELECT 1 FROM TS_ALINEAS WHERE COD_ALINEA = ?"_s, {a.codAlinea})
                         .isNull())
                    throw Error(kCodigoRepetido);
                db.write(u"INSERT INTO TS_ALINEAS (COD_ALINEA, DESCRICAO) VALUES (?, ?)"_s,
                         {a.codAlinea, a.descricao});
            } else if (db.write(u"UPDATE TS_ALINEAS SET DESCRICAO = ? WHERE COD_ALINEA = ?"_s,
                                {a.descricao, a.codAlinea}) == 0) {
                throw Error(u"Alínea não encontrada."_s);
            }
            tx.commit();
        });
    } catch (const std::exception &e) {
        // Another workstation saved the same code between the look and the insert.
        if (db::isUniqueViolation(e))
            throw Error(kCodigoRepetido);
        throw;
    }
}

void ExcluiAlinea(db::Database &db, int codAlinea)
{
    db.write(u"DELETE FROM TS_ALINEAS WHERE COD_ALINEA = ?"_s, {codAlinea});
}

QList<Alinea> Alineas(db::Database &db)
{
    QList<Alinea> out;
    QSqlQuery q = db.exec(u"SELECT COD_ALINEA, DESCRICAO FROM TS_ALINEAS ORDER BY COD_ALINEA"_s);
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toString()});
    return out;
}

} // namespace tarvo::treasury
