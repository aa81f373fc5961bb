#pragma once

// Company 1's partner registers grown to a real distributor's shape for the statement-plan
// guard: 3,000 suppliers of five cities and, where the test's schema has them, 3,000 customers
// of twenty sellers, beside the fixture's own (kept as they are). By the company alone every
// index of a register led by it then ties with its key, and the cities' or sellers' (one entry
// a city or seller) is a level shallower.

#include "framework/db/database.h"

#include <QString>

namespace tarvo::stock::testing {

inline void parceirosDaEmpresa(db::Database &db, bool clientes = false)
{
    using namespace Qt::StringLiterals;
    const QString n =
        u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 3000) "_s;
    db.exec(n + u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, FANTASIA, CIDADE)"
                " SELECT 1, I, 'FORNECEDOR LTDA', 'FORNECEDOR', I % 5 FROM N WHERE NOT EXISTS"
                " (SELECT 1 FROM TFORNECEDOR F WHERE F.COD_EMP = 1 AND F.COD_FORN = N.I)"_s);
    if (clientes)
        db.exec(n + u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA,"
                    " VENDEDOR) SELECT 1, I, 'CLIENTE LTDA', 'CLIENTE', I % 20 FROM N WHERE NOT"
                    " EXISTS (SELECT 1 FROM TCLIENTES C WHERE C.COD_EMP = 1"
                    " AND C.COD_CLI = N.I)"_s);
}

} // namespace tarvo::stock::testing
