#pragma once

// The session a bench runs in: company 1 and user 1 ("BENCH"), as the order and invoice
// routines read them.

#include "framework/db/ry_application_context.h"

#include <QString>

namespace tarvo::bench {

inline void entraSessaoBench()
{
    db::TRyApplicationContextCompanyData company;
    company.companyCode = 1;
    db::TRyApplicationContext::SetCompanyData(company);
    db::TRyApplicationContextUserData user;
    user.companyCode = 1;
    user.userCode = 1;
    user.name = QStringLiteral("BENCH");
    user.nickname = QStringLiteral("BENCH");
    db::TRyApplicationContext::SetUserData(user);
}

} // namespace tarvo::bench
