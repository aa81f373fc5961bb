#pragma once

// What the tests of the release steps share: the logged-in user, the invoice state of company 1,
// branch 1, series "1", and a query read as text lines.

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/routines.h"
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

// The routine of that name runs `corpo` (given the registered body) until the guard goes.
class RotinaSubstituidaLiberacaoNF {
public:
    using Corpo = std::function<void(db::RoutineContext &,
                                     const std::function<void(db::RoutineContext &)> &)>;
    RotinaSubstituidaLiberacaoNF(const QString &nome, Corpo corpo)
    {
        const db::Routine *registrada = db::findRoutine(nome);
        if (!registrada)
            throw Error(QStringLiteral("Rotina %1 não registrada.").arg(nome));
        original_ = *registrada;
        db::Routine substituta = original_;
        substituta.body = [corpo = std::move(corpo), real = original_.body](db::RoutineContext &c) {
            corpo(c, real);
        };
        db::registerRoutine(substituta);
    }
    ~RotinaSubstituidaLiberacaoNF() { db::registerRoutine(original_); }
    RotinaSubstituidaLiberacaoNF(const RotinaSubstituidaLiberacaoNF &) = delete;
    RotinaSubstituidaLiberacaoNF &operator=(const RotinaSubstituidaLiberacaoNF &) = delete;

private:
    db::Routine original_;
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
