#pragma once

// A database with the tables purchasing reads, one company (1) and a second (2), a supplier
// with its payment terms, a buyer, and the application context on company 1, user 1.

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/password_hash.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "pricing/pricing_schema.h"
#include "purchasing/purchasing_schema.h"
#include "receivables/titulo_pedido.h"
#include "stock/stock_schema.h"

#include <QDateTime>
#include <QVariantList>

namespace tarvo::purchasing::testing {

using namespace Qt::StringLiterals;

struct PurchasingFixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, inventory::registerInventorySchema,
                                    pricing::registerPricingSchema,
                                    purchasing::registerPurchasingSchema,
                                    // The stock movement window the receipts open lists CFOPs.
                                    invoicing::registerInvoicingSchema}};
    db::Database &db = t.db();

    PurchasingFixture()
    {
        setPasswordHashLimits(minimumPasswordHashLimits());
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
        for (int empresa : {1, 2})
            db.exec(u"INSERT INTO TEMPRESA (COD_EMP, RAZAO_SOCIAL, FANTASIA) VALUES (?, ?, ?)"_s,
                    {empresa, u"EMPRESA %1"_s.arg(empresa), u"EMP%1"_s.arg(empresa)});
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, SENHA, ATIVO) "
                "VALUES (1, 1, 'ANA SOUZA', 'ANA', 'segredo-do-login', 'S')"_s);
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, FANTASIA, CPG, "
                "VENDEDOR, ATIVO) VALUES (1, 10, 'FORNECEDOR LTDA', 'FORNECEDOR', 3, 'JOSE', "
                "'S')"_s);
        condicao(3, {30, 30, 40});
        condicao(4, {33.33, 33.33, 33.33});
        condicao(5, {100});
        db.exec(u"INSERT INTO CC_COMPRADOR (COD_EMP, COD_COMPRADOR, NOME, ATIVO, COD_USER) "
                "VALUES (1, 1, 'ANA SOUZA', 'S', 1)"_s);
    }

    ~PurchasingFixture() { db::TRyApplicationContext::ResetForTesting(); }

    // Payment terms of company 1 due every 30 days, with the shares given.
    void condicao(int codigo, const QList<double> &percentuais)
    {
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, TIPO_VENCIMENTO) "
                "VALUES (1, ?, ?, 0)"_s,
                {codigo, u"COND %1"_s.arg(codigo)});
        for (int i = 0; i < percentuais.size(); ++i)
            db.exec(u"INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, PERC_PARCELA, "
                    "INTERVALO) VALUES (1, ?, ?, ?, ?)"_s,
                    {codigo, i + 1, percentuais.at(i), 30 * (i + 1)});
    }

    int count(const QString &sql, const QVariantList &params = {})
    {
        return db.scalar(sql, params).toInt();
    }
};

} // namespace tarvo::purchasing::testing
