#pragma once

// A small catalogue for the product lookup's rules: company 1 with ARROZ (10), ARROZ INTEGRAL
// (11, inactive), AÇÚCAR CRISTAL (12, bar code 789001, further bar code 789555), FEIJÃO (13,
// item type 07) and MILHO (14, similar to ARROZ through group 1); company 2 has its own ARROZ.

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "pricing/pricing_schema.h"
#include "purchasing/purchasing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

namespace tarvo::pricing::lookup_testing {

struct LookupFixture {
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, stock::registerStockSchema, inventory::registerInventorySchema,
         purchasing::registerPurchasingSchema, commercial::registerCommercialSchema,
         sales::registerSalesSchema, catalogue::registerCatalogueSchema,
         pricing::registerPricingSchema}};
    db::Database &db = t.db();

    LookupFixture()
    {
        using namespace Qt::StringLiterals;
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 7;
        db::TRyApplicationContext::SetUserData(user);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, INC_ICM, "
                "TIPO_ITEM, PROCODBAR, ESTOQUE, PESO_LIQ) VALUES "
                "(1, 10, 'ARROZ', 'UN', 'S', '00', '789000', 5, 1),"
                "(1, 11, 'ARROZ INTEGRAL', 'UN', 'N', '00', '789002', 6, 1),"
                "(1, 12, 'AÇÚCAR CRISTAL', 'KG', 'S', '01', '789001', 7, 1),"
                "(1, 13, 'FEIJÃO', 'KG', 'S', '07', '789003', 8, 1),"
                "(1, 14, 'MILHO', 'KG', 'S', '00', '789004', 9, 2),"
                "(2, 10, 'ARROZ', 'UN', 'S', '00', '789000', 1, 1)"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS_COD_BARRAS (COD_EMP, COD_PROD, COD_BARRAS, FATOR, UNID)"
                " VALUES (1, 12, '789555', 1, 'UN')"_s);
        db.exec(u"INSERT INTO CE_SIMILARIDADE_ITEM (COD_EMP, COD_SIMIL, COD_PROD) VALUES "
                "(1, 1, 10), (1, 1, 14)"_s);
    }
    ~LookupFixture() { db::TRyApplicationContext::SetConnections(nullptr); }
};

} // namespace tarvo::pricing::lookup_testing
