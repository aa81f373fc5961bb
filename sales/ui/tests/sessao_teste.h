#pragma once

// The session a window test runs in: the current company and the logged-in user, with his
// TUSUARIOS row, as the login leaves them.

#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"

namespace tarvo::sales::testing {

inline void entraComo(db::Database &db, int company, int user, const QString &nome,
                      const QString &apelido)
{
    db::TRyApplicationContext::ResetForTesting();
    db::TRyApplicationContextCompanyData empresa;
    empresa.companyCode = company;
    db::TRyApplicationContext::SetCompanyData(empresa);
    db::TRyApplicationContextUserData usuario;
    usuario.companyCode = company;
    usuario.userCode = user;
    db::TRyApplicationContext::SetUserData(usuario);
    db.exec(QStringLiteral("INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO) VALUES"
                           " (?, ?, ?, ?)"),
            {company, user, nome, apelido});
}

} // namespace tarvo::sales::testing
