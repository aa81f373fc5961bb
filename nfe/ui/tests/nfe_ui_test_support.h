#pragma once

// User 7 ("ANA") of company 1 logged in for an NF-e step window test, on the test's database;
// the application context is reset when the guard goes.

#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"

namespace tarvo::nfe::testing {

struct UsuarioLogado {
    explicit UsuarioLogado(db::Database &db)
    {
        db::TRyApplicationContextUserData user;
        user.userCode = 7;
        user.companyCode = 1;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db.exec(QStringLiteral("INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO)"
                               " VALUES (1, 7, 'ANA', 'ANA')"));
    }
    ~UsuarioLogado() { db::TRyApplicationContext::ResetForTesting(); }
    UsuarioLogado(const UsuarioLogado &) = delete;
    UsuarioLogado &operator=(const UsuarioLogado &) = delete;
};

} // namespace tarvo::nfe::testing
