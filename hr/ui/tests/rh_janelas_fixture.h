/*
 * Prepares the common ground of the window tests: a test database with the schemas of several
 * areas, the application context pointing to it, and a catcher for message boxes. The constructor
 * sets the clock and context first, then inserts the user, branches, menus and rights. The
 * destructor resets the global context, so only one fixture should be alive at a time.
 */
#pragma once

// User 5 ("ANA", nickname "ANA") of company 1 holding every personnel routine, branches 1 and
// 2, the server's day fixed on 15/03/2026; the personnel catalogue rows seeded.

#include "collection/collection_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "hr/hr_schema.h"
#include "hr/menu_rh.h"
#include "sales/sales_schema.h"

#include <QDate>

namespace tarvo::hr::testing {

using namespace Qt::StringLiterals;

inline const QDate kHojeJanelas(2026, 3, 15);

// Members are built in the order declared and destroyed in reverse, so the database outlasts
// everything that refers to it.
struct JanelasFixture {
    // The banks' register is the collection area's.
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    sales::registerSalesSchema,
                                    collection::registerCollectionSchema, registerHrSchema}};
    tarvo::testing::ScriptedMessages caixas;
    // Bound to the database inside t, and so must stay declared after it.
    db::Database &db = t.db();

    // With false, the menus are seeded but the user is granted none of them.
    explicit JanelasFixture(bool comDireitos = true)
    {
        db.setFixedClock(QDateTime(kHojeJanelas, QTime(10, 0)));
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextUserData user;
        user.userCode = 5;
        user.companyCode = 1;
        user.name = u"ANA MARIA"_s;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO) VALUES"
                " (1, 5, 'ANA MARIA', 'ANA')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
                " (1, 2, 'FILIAL DOIS')"_s);
        // Must run before the rights are inserted, because they are selected from the TMENU rows.
        seedMenusRH(db);
        if (comDireitos)
            db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) SELECT 1, 5, SISTEMA, MENU, ITEM, 'S', 'S', 'S'"
                    " FROM TMENU WHERE SISTEMA IN ('Departamento Pessoal', 'Depto Pessoal')"_s);
    }
    // The context is static and holds a pointer to this database; the body runs before the members
    // are destroyed, so the pointer never dangles.
    ~JanelasFixture() { db::TRyApplicationContext::ResetForTesting(); }
};

} // namespace tarvo::hr::testing
