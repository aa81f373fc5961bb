#pragma once

// What the tests of the release steps share: the logged-in user, the invoice state of company 1,
// branch 1, series "1", and a query read as text lines.

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "nfe/liberacao_nf.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <functional>

namespace tarvo::nfe::testing {

// User 7 of company 1, "ANA" ("ANA SOUZA"), until the guard goes.
struct UsuarioLiberacaoNF {
    UsuarioLiberacaoNF()
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 7;
        user.name = QStringLiteral("ANA SOUZA");
        user.nickname = QStringLiteral("ANA");
        db::TRyApplicationContext::SetUserData(user);
    }
    ~UsuarioLiberacaoNF() { db::TRyApplicationContext::ResetForTesting(); }
    UsuarioLiberacaoNF(const UsuarioLiberacaoNF &) = delete;
    UsuarioLiberacaoNF &operator=(const UsuarioLiberacaoNF &) = delete;
};

inline NotaEmLiberacao NotaLiberacaoNF(db::Database &db, int codLanc, int numero = 0)
{
    NotaEmLiberacao n;
    n.db = &db;
    n.empresa = 1;
    n.filial = 1;
    n.serie = QStringLiteral("1");
    n.codLanc = codLanc;
    n.numero = numero;
    return n;
}

// One line per row, the columns trimmed and joined by "|", a null as "null".
inline QStringList LinhasLiberacaoNF(db::Database &db, const QString &sql)
{
    QStringList out;
    QSqlQuery q = db.exec(sql);
    while (q.next()) {
        QStringList cols;
        for (int c = 0; c < q.record().count(); ++c)
            cols << (q.value(c).isNull() ? QStringLiteral("null")
                                         : q.value(c).toString().trimmed());
        out << cols.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace tarvo::nfe::testing
