#pragma once

// A database with the handheld tables and a fake handheld web service: company 1 reaches the
// service with the id "CLI00001"; company 2 has a configuration of its own that must never be
// read for company 1. The logged-in user is 5 of company 1.

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/schema.h"
#include "framework/testing/test_database.h"
#include "salesforce/salesforce_schema.h"
#include "salesforce/tests/support/fake_web_service_pda.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QSqlQuery>

namespace tarvo::salesforce::testing {

using namespace Qt::StringLiterals;

struct HandheldDb {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    registerSalesforceSchema}};
    FakeWebServicePda service;

    HandheldDb()
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 5;
        db::TRyApplicationContext::SetUserData(user);
        service.exigeId(u"CLI00001"_s);
        configura(1, service.url(), u"CLI00001"_s);
        // Another company's service, which answers nothing.
        configura(2, u"http://127.0.0.1:9/afv"_s, u"CLI00002"_s);
    }
    ~HandheldDb() { db::TRyApplicationContext::ResetForTesting(); }

    db::Database &db() { return t.db(); }

    void configura(int company, const QString &url, const QString &id)
    {
        db().exec(u"DELETE FROM PDAS_CONFIG WHERE COD_EMP = ?"_s, {company});
        db().exec(u"INSERT INTO PDAS_CONFIG (COD_EMP, URL_WEBService1, ID_AUTENTICACAO_CLI)"
                  " VALUES (?, ?, ?)"_s,
                  {company, url, id});
    }

    void pda(int company, const QString &id, const QString &ativo, const QString &pasta)
    {
        db().exec(u"INSERT INTO PDAS_PDA (COD_EMP, ID_PDA, MODELO, ATIVO, FTP_SINCRON)"
                  " VALUES (?, ?, 'PALM', ?, ?)"_s,
                  {company, id, ativo, pasta});
    }

    void vendedor(int company, int code, const QString &pda)
    {
        db().exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO, ID_PDA)"
                  " VALUES (?, ?, 'VENDEDOR', 'S', ?)"_s,
                  {company, code, pda});
    }

    // Waiting order documents in a handheld's folder at the service.
    void pedidos(const QString &pasta, int count)
    {
        for (int i = 1; i <= count; ++i)
            service.poeArquivo(pasta, u"XMLPED_%1_%2.XML"_s.arg(pasta).arg(i), "<Pedidos/>");
    }
};

} // namespace tarvo::salesforce::testing
