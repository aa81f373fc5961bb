/*
 * Checks, loads and replaces a company's free-field texts per movement type, and creates its
 * parameter row when there is none. The form check returns messages to show, while the rewrite
 * throws on a missing type, a repeated type or an overlong text. Both work on the same list that
 * the load returns, trimmed and in type order.
 */
#include "integrations/accera_parametros.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QSet>
#include <QSqlQuery>

namespace tarvo::integrations {

using namespace Qt::StringLiterals;

// Gathers every problem into one text instead of stopping at the first; an empty result means the
// settings pass. An empty `campos` raises no message.
QString ConfereCampoLivreAccera(const QString &usaCampoLivre, const QString &identificador,
                                const QString &demaisMovimentos,
                                const QList<CampoLivreAccera> &campos)
{
    // With the free field off, blanks are accepted.
    if (usaCampoLivre != u"S")
        return {};
    QString msg;
    for (const CampoLivreAccera &c : campos)
        if (c.campoLivre.trimmed().isEmpty()) {
            // One message is enough however many rows are blank, hence the break.
            msg += u"- Campo livre não pode estar em branco\n\n"_s;
            break;
        }
    if (identificador.trimmed().isEmpty())
        msg += u"- Identificador do campo livre não pode estar em branco\n\n"_s;
    if (demaisMovimentos.trimmed().isEmpty())
        msg += u"- Identificador dos demais tipos não pode estar em branco\n"_s;
    return msg;
}

QList<CampoLivreAccera> LeCamposLivresAccera(db::Database &db, int empresa)
{
    QList<CampoLivreAccera> r;
    QSqlQuery q = db.exec(u"SELECT TIPO, CAMPO_LIVRE FROM VD_PARAM_ACCERA_MOV_CAMPO_LIVRE"
                          " WHERE COD_EMP = ? ORDER BY TIPO"_s,
                          {empresa});
    while (q.next())
        r.append({q.value(0).toInt(), q.value(1).toString().trimmed()});
    return r;
}

void RegravaCamposLivresAccera(db::Database &db, int empresa,
                               const QList<CampoLivreAccera> &campos)
{
    // The whole list is checked before the delete, so a refused entry leaves the stored rows as
    // they were. The insert loop also relies on it to dereference `tipo`.
    QSet<int> vistos;
    for (const CampoLivreAccera &c : campos) {
        if (!c.tipo)
            throw Error(u"Informe o tipo de movimento de cada campo livre!"_s);
        if (vistos.contains(*c.tipo))
            throw Error(u"Tipo de movimento %1 informado mais de uma vez nos campos livres!"_s
                            .arg(*c.tipo));
        // Measured after trimming, as it is stored: 30 characters pass, 31 throw.
        if (c.campoLivre.trimmed().size() > 30)
            throw Error(u"Campo livre do tipo de movimento %1 com mais de 30 caracteres!"_s
                            .arg(*c.tipo));
        vistos.insert(*c.tipo);
    }
    // An empty list just clears the company's rows. No transaction is opened here, so one covering
    // the delete and inserts has to come from the caller.
    db.exec(u"DELETE FROM VD_PARAM_ACCERA_MOV_CAMPO_LIVRE WHERE COD_EMP = ?"_s, {empresa});
    for (const CampoLivreAccera &c : campos)
        db.exec(u"INSERT INTO VD_PARAM_ACCERA_MOV_CAMPO_LIVRE (COD_EMP, TIPO, CAMPO_LIVRE)"
                " VALUES (?, ?, ?)"_s,
                {empresa, *c.tipo, c.campoLivre.trimmed()});
}

void GaranteParametrosAccera(db::Database &db, int empresa, const QString &venda,
                             const QString &bonificacao, const QString &devolucao,
                             const QString &transferencia)
{
    // A retry runs the whole block again, count included. An existing row is never altered: the
    // four lists passed in only serve a new one, which starts with "0" and "N" where
    // `ParametrosAccera` defaults to "1" and "S".
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        if (db.scalar(u"SELECT COUNT(*) FROM VD_PARAM_ACCERA WHERE COD_EMP = ?"_s, {empresa})
                .toInt() == 0)
            db.exec(u"INSERT INTO VD_PARAM_ACCERA (COD_EMP, TIPO_MOVTO_VENDA,"
                    " TIPO_MOVTO_BONIFICACAO, TIPO_MOVTO_DEVOLUCAO, TIPO_MOVTO_TRANSFERENCIA,"
                    " PARAM_INT_CLI, PARAM_ENV_PRODS, PARAM_DESTACA_CLI, PARAM_USA_CAMPO_LIVRE)"
                    " VALUES (?, ?, ?, ?, ?, '0', '1', 'N', 'N')"_s,
                    {empresa, venda, bonificacao, devolucao, transferencia});
        tx.commit();
    });
}

} // namespace tarvo::integrations
