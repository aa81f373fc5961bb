/*
 * Gives the sales tests a base class to derive from: the constructor prepares the database,
 * context and clock, and two helpers insert an order header and its items. The helpers write plain
 * SQL and run no sales code, so a test can set up a state directly and then call the code under
 * test. Company and order number tie the items to their header, and the test passes the same pair
 * to both.
 */
#pragma once

// A fresh database with the sales order tables and their neighbours (customers, payment
// conditions, products, price lists, receivable instalments), company 1 current, user
// "ANA SOUZA", the server clock fixed at 18/12/2026 10:30, and the scripted message double.

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "pricing/pricing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

namespace tarvo::sales::testing {

using namespace Qt::StringLiterals;

class PedidoTest : public ::testing::Test {
protected:
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    pricing::registerPricingSchema,
                                    receivables::registerReceivablesSchema}};
    // Bound to the database built just above; members are initialised in declaration order, so
    // this one must stay second.
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;

    PedidoTest()
    {
        // Clears what an earlier test may have left before company and user are set; the
        // destructor clears it again for the next one.
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        user.name = u"ANA SOUZA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db.setFixedClock(QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
    }
    ~PedidoTest() override { db::TRyApplicationContext::ResetForTesting(); }

    // A batch of 0 is stored as null, not as batch 0.
    void pedido(int company, int order, const QString &situation, int batch = 0, int customer = 7)
    {
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, COD_PAGTO, "
                "SITUACAO, STATUS_PED, COD_LOTE, TIPO_MOVTO, DT_ENTREGA) "
                "VALUES (?, ?, 1, ?, 3, 10, ?, 'D', ?, 1, ?)"_s,
                {company, order, customer, situation, batch ? QVariant(batch) : QVariant(),
                 QDateTime(QDate(2026, 12, 20), QTime(0, 0))});
    }

    // QTD_SOLIC and QTDCONF_FAT may be null (a negative value stands for null).
    void item(int company, int order, int item, int product, double qtd, double requested,
              double confirmed = -1, const char *cancelled = "N", double unit = 10,
              double discount = 0)
    {
        // Zero is kept as a real quantity; only values below it become null.
        const auto orNull = [](double v) { return v < 0 ? QVariant() : QVariant(v); };
        // VR_TOTAL leaves the discount out: 3 units at 10 with a discount of 1 are stored as 30.
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, QTD_SOLIC, "
                "QTDCONF_FAT, CANCELADO, CORTE, VR_UNIT, DESCONTO, VR_TOTAL) "
                "VALUES (?, ?, ?, ?, 'UN', ?, ?, ?, ?, 'N', ?, ?, ?)"_s,
                {company, order, item, QString::number(product), qtd, orNull(requested),
                 orNull(confirmed), QString::fromLatin1(cancelled), unit, discount, unit * qtd});
    }
};

} // namespace tarvo::sales::testing
