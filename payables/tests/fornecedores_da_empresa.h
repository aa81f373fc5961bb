#pragma once

// The tests' stand-in TFORNECEDOR (with RAZAO_SOCIAL) made like the register purchasing
// declares: its row as wide
// (never analysed, the width is what makes a company's suppliers look like a few) and its other
// indexes, and the company's suppliers grown to 3,000 of five cities. By the company alone every
// index led by it then ties with the key, and the cities' is a level shallower.

#include "framework/db/database.h"

#include <QString>

namespace tarvo::payables::testing {

inline void fornecedoresDaEmpresa(db::Database &db)
{
    using namespace Qt::StringLiterals;
    for (const char *coluna : {"CIDADE INTEGER", "EMAIL VARCHAR(80)", "TELEFONES VARCHAR(60)",
                               "ENDERECO VARCHAR(50)", "COMPLEMENTO VARCHAR(50)",
                               "BAIRRO VARCHAR(40)", "SITE VARCHAR(80)", "OBS VARCHAR(512)"})
        db.exec(u"ALTER TABLE TFORNECEDOR ADD COLUMN "_s + QString::fromLatin1(coluna));
    db.exec(u"CREATE INDEX IX_TFORNECEDOR_CIDADE ON TFORNECEDOR (COD_EMP, CIDADE)"_s);
    db.exec(u"CREATE UNIQUE INDEX TFORNECEDOR_FORN_EMP ON TFORNECEDOR (COD_FORN, COD_EMP)"_s);
    db.exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 3000)"
            " INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, FANTASIA) SELECT 1, I, 'FORN' FROM N"
            " WHERE NOT EXISTS (SELECT 1 FROM TFORNECEDOR F WHERE F.COD_EMP = 1"
            " AND F.COD_FORN = N.I)"_s);
    db.exec(u"UPDATE TFORNECEDOR SET CIDADE = COD_FORN % 5,"
            " RAZAO_SOCIAL = COALESCE(RAZAO_SOCIAL, FANTASIA)"_s);
}

} // namespace tarvo::payables::testing
