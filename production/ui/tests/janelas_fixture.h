/*
 * Builds a fresh test database with the schemas of the modules involved, signs a user in through
 * the application's global context and opens windows against it. The constructor points the
 * context at the database, then sets user and company, then inserts rights and branches; the
 * destructor resets the context. Because that context is shared by the whole process, two fixtures
 * must not be alive together. A test declares the fixture before its windows, so that the windows
 * are destroyed first.
 */
#pragma once

// A company with two branches and user 7 ("ANA") holding the production registers' rights, the
// server's day fixed on 15/03/2026, for the production windows' tests.

#include "barcode/barcode_schema.h"
#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "production/production_schema.h"
#include "purchasing/purchasing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QDate>

#include <memory>

namespace tarvo::production::testing {

using namespace Qt::StringLiterals;

inline const QDate kHoje(2026, 3, 15);

// User 7 ("ANA") of company 1 holds the parameters' and posts' rights; branches 1 and 2.
struct CadastrosFixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    logistics::registerLogisticsSchema, registerProductionSchema,
                                    purchasing::registerPurchasingSchema,
                                    catalogue::registerCatalogueSchema,
                                    barcode::registerBarcodeSchema}};
    tarvo::testing::ScriptedMessages caixas;

    CadastrosFixture()
    {
        // The fixed clock keeps dates taken from the server equal to kHoje on whatever day the
        // tests run.
        t.db().setFixedClock(QDateTime(kHoje, QTime(10, 0)));
        db::TRyApplicationContext::SetConnections(&t.db());
        db::TRyApplicationContextUserData user;
        user.userCode = 7;
        user.companyCode = 1;
        user.name = u"ANA"_s;
        user.nickname = u"ANINHA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        for (int item : {1, 2, 5, 7, 8})
            t.db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                        " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'PCP', 1, ?, 'S', 'S', 'S')"_s,
                        {item});
        for (int div : {1, 2})
            t.db().exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, ?, ?)"_s,
                        {div, u"FILIAL %1"_s.arg(div)});
    }
    // The context holds a pointer to t's database, so it is reset here, before t is destroyed.
    ~CadastrosFixture() { db::TRyApplicationContext::ResetForTesting(); }

    template <typename Janela> std::unique_ptr<Janela> janela()
    {
        auto w = std::make_unique<Janela>();
        // The unique_ptr owns the window; deletion on close would free it twice.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
    // A null result counts as 0.
    int conta(const QString &sql) { return t.db().scalar(sql).toInt(); }
};

} // namespace tarvo::production::testing
