/*
 * Gives a personnel test a database with the four schemas registered, a fixed clock, menu rights
 * and divisions, all in place once the constructor ends. Tests pass ana or anaOutra to say who
 * acts, and so for which company.
 */
#pragma once

// Company 1 (branches 1 and 2) and company 2; user 5 "ANA" (nickname) / "ANA MARIA" holds
// every personnel routine of company 1 and 2; the server's day fixed on 15/03/2026.

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "hr/hr_schema.h"
#include "hr/rh_comum.h"
#include "sales/sales_schema.h"

#include <QDate>

namespace tarvo::hr::testing {

inline const QDate kHojeRH(2026, 3, 15);

struct RhFixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    sales::registerSalesSchema, registerHrSchema}};
    // Refers into t, so t must stay declared before it: members are initialised in order of
    // declaration.
    db::Database &db = t.db();
    // Both are user 5 and differ in the company, the first field, and in the last one, which
    // matches a division inserted below: 1 in company 1, 5 in company 2.
    UsuarioRH ana{1, 5, QStringLiteral("ANA"), QStringLiteral("ANA MARIA"), 1};
    UsuarioRH anaOutra{2, 5, QStringLiteral("ANA"), QStringLiteral("ANA MARIA"), 5};

    RhFixture()
    {
        db.setFixedClock(QDateTime(kHojeRH, QTime(10, 0)));
        // The rights are stored under two spellings of the system name, so both are granted: 2
        // companies, 3 items and 2 names make 12 rows.
        for (int empresa : {1, 2}) {
            for (int item : {1, 2, 3})
                for (const char16_t *sistema : {u"Departamento Pessoal", u"Depto Pessoal"})
                    concede(empresa, 5, QString::fromUtf16(sistema), item);
        }
        db.exec(QStringLiteral("INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES"
                               " (1, 1, 'MATRIZ'), (1, 2, 'FILIAL DOIS'), (2, 5, 'OUTRA')"));
    }

    // Grants one item of menu 1 with the rights to insert, change and delete all set.
    void concede(int empresa, int usuario, const QString &sistema, int item)
    {
        db.exec(QStringLiteral("INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU,"
                               " ITEM, INCLUIR, ALTERAR, EXCLUIR) VALUES (?, ?, ?, 1, ?, 'S', 'S',"
                               " 'S')"),
                {empresa, usuario, sistema, item});
    }
};

} // namespace tarvo::hr::testing
