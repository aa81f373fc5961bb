/*
 * Supplies the common ground for master register tests: a test database with the schemas of
 * several modules, two authors and small helpers. A derived fixture calls concede() in its
 * constructor for the routines it needs, then passes ana where an author with rights is wanted and
 * bia where one without is.
 */
#pragma once

// Companies 1 and 2 with administrator 7 "ANA" of company 1 holding the master registers'
// rights, and the tables the registers' links read.

#include "admin/admin_schema.h"
#include "admin/cadastro_usuario.h"
#include "collection/collection_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/menu_catalogue.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "pricing/pricing_schema.h"
#include "purchasing/purchasing_schema.h"
#include "salesforce/salesforce_schema.h"
#include "stock/stock_schema.h"
#include "treasury/treasury_schema.h"

#include <gtest/gtest.h>

#include <functional>

namespace tarvo::admin::testing {

struct MasterRegisters : ::testing::Test {
    // Keep it ahead of db, which is bound to the database inside it.
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema, registerAdminSchema,
         stock::registerStockSchema, invoicing::registerInvoicingSchema,
         treasury::registerTreasurySchema, logistics::registerLogisticsSchema,
         purchasing::registerPurchasingSchema, collection::registerCollectionSchema,
         pricing::registerPricingSchema, salesforce::registerSalesforceSchema}};
    db::Database &db = t.db();
    const AutorCadastro ana{7, QStringLiteral("ANA")};
    const AutorCadastro bia{8, QStringLiteral("BIA")};

    MasterRegisters()
    {
        // User 7 exists in both companies because concede() grants rights in both; user 8 exists
        // in company 1 alone.
        db.exec(QStringLiteral("INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO)"
                               " VALUES (1, 7, 'ANA', 'Ana'), (2, 7, 'ANA', 'Ana'),"
                               " (1, 8, 'BIA', 'Bia')"));
    }
    // Every right of the routine to user 7 in companies 1 and 2.
    void concede(const app::MenuRoutine &r)
    {
        // Calling it twice for one routine would insert the same rights again, as the INSERT has
        // no check for existing rows.
        for (int empresa : {1, 2})
            db.exec(QStringLiteral("INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA,"
                                   " MENU, ITEM, INCLUIR, ALTERAR, EXCLUIR) VALUES"
                                   " (?, 7, ?, ?, ?, 'S', 'S', 'S')"),
                    {empresa, r.system, r.menu, r.item});
    }
    int count(const QString &sql, const QVariantList &params = {})
    {
        return db.scalar(sql, params).toInt();
    }
    // Returns an empty text when f completes, so a test can compare accepted and refused cases the
    // same way.
    static QString refusal(const std::function<void()> &f)
    {
        try {
            f();
        } catch (const Error &e) {
            return e.message();
        }
        return {};
    }
};

} // namespace tarvo::admin::testing
