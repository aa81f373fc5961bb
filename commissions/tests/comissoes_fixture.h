/*
 * Gives the commission tests a database that is built and filled again for each test. The member
 * `t` owns the database, `db` refers to it, and the constructor fixes the clock and inserts the
 * common rows; tests add their own orders and rules on top.
 */
#pragma once

// A company with two sellers, customer classes, products and orders, over the schemas the
// commission rules read.

#include "commercial/commercial_schema.h"
#include "commissions/commissions_schema.h"
#include "commissions/contexto_comissao.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "receivables/receivables_schema.h"
#include "reports/reports_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <gtest/gtest.h>

namespace tarvo::commissions::testing {

using namespace Qt::StringLiterals;

// GoogleTest creates a new object per test, so nothing written by one test is seen by the next.
struct ComissoesTest : ::testing::Test {
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema,
         receivables::registerReceivablesSchema, sales::registerSalesSchema,
         stock::registerStockSchema, commissions::registerCommissionsSchema,
         reports::registerReportsSchema}};
    // Must stay below `t`: members are initialised in the order they are declared, and this
    // reference is taken from it.
    db::Database &db = t.db();
    ContextoComissao ctx{1, 7, u"GERENTE VENDAS"_s, u"GERENTE"_s};

    ComissoesTest()
    {
        // Tests count on this date, for example to decide whether a period is in force today.
        db.setFixedClock(QDateTime(QDate(2027, 1, 15), QTime(10, 0)));
        // Seller code 1 exists in both companies, so a query that forgets COD_EMP finds too much.
        // The percent sign in Bruno's name is there for searches by likeness.
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO, COD_SUP_VDA) VALUES"
                " (1, 1, 'ANA VENDAS', 'S', 1), (1, 2, 'BRUNO 100%', 'S', 0),"
                " (2, 1, 'OUTRA EMPRESA', 'S', 0)"_s);
        db.exec(u"INSERT INTO SUPERVISOR_VENDAS (COD_EMP, COD_SUP_VDA, NOME, PERC_COM) VALUES"
                " (1, 1, 'SUPERVISOR UM', 1.5)"_s);
        db.exec(u"INSERT INTO VD_CLASSCLI (COD_EMP, COD_CLASS, DESCRICAO) VALUES (1, 'A', 'A'),"
                " (1, 'B', 'B')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA) VALUES"
                " (1, 10, 'MERCADO DEZ LTDA', 'MERCADO DEZ'), (1, 11, 'PADARIA ONZE', 'PADARIA')"_s);
        // Product 103 exists only in company 2.
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO) VALUES (1, 100, 'ARROZ'),"
                " (1, 101, 'FEIJAO'), (1, 102, 'ACUCAR'), (2, 103, 'DE OUTRA')"_s);
    }

    void exec(const QString &sql, const QVariantList &params = {}) { db.exec(sql, params); }
    QVariant scalar(const QString &sql, const QVariantList &params = {})
    {
        return db.scalar(sql, params);
    }
};

} // namespace tarvo::commissions::testing
