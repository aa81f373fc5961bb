#pragma once

// A database with the sales-force tables and the registers they read, the administration
// menu's catalogue rows, and user 7 of company 1 logged in holding them all.

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "salesforce/adm_afv_menu.h"
#include "salesforce/pdas_config.h"
#include "salesforce/salesforce_schema.h"
#include "sales/sales_schema.h"

namespace tarvo::salesforce::testing {

struct SalesforceUiFixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    sales::registerSalesSchema, registerSalesforceSchema}};
    tarvo::testing::ScriptedMessages caixas;

    SalesforceUiFixture()
    {
        db::TRyApplicationContext::SetConnections(&t.db());
        db::TRyApplicationContextUserData user;
        user.userCode = 7;
        user.companyCode = 1;
        user.name = QStringLiteral("ANA");
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        t.db().exec(QStringLiteral("INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO)"
                                   " VALUES (1, 7, 'ANA', 'ANA')"));
        seedAdmAfvMenu(t.db());
    }
    ~SalesforceUiFixture() { db::TRyApplicationContext::ResetForTesting(); }

    db::Database &db() { return t.db(); }

    // The user's rights to every catalogue row of the menu (or to none).
    void concedeTudo()
    {
        db().exec(QStringLiteral(
            "INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
            " ALTERAR, EXCLUIR) SELECT 1, 7, SISTEMA, MENU, ITEM, 'S', 'S', 'S' FROM TMENU"
            " WHERE SISTEMA = ?"),
                  {SistemaAdmAfv()});
    }
};

} // namespace tarvo::salesforce::testing
